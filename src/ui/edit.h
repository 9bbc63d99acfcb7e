#pragma once

/// The program's entry field. Its mode is the set of recall items that its pop-up offers (a point name
/// field offers the stored points, a distance field the last laser reading, and so on): the application
/// fills the pop-up and starts the tool that was chosen, and the tool answers through `ModeReturn`.
///
/// A field commits when the user leaves it, once: `Committed` fires when the text differs from the last
/// committed or program-set text. Leaving for a message box, a menu or a hidden window does not commit, and
/// neither does text that the program sets with `SetText`.
///
/// A text that the field refused is never replaced unseen: when the program puts other text in the field
/// while it refuses (a list or a choice that fills it, by `SetText` or any other setter), the refusal ends,
/// the field holds the program's text, and the user is told that what they typed was not taken. A screen that
/// goes away gives up the text refused, and opens again on the value in force.

#include <QLineEdit>

class CBtn;
class QAbstractButton;

/// The entry modes the screens use: the recall items of the field's pop-up, as bits.
namespace edit_mode {
inline constexpr int Text = 0x100;        ///< plain text
inline constexpr int PointName = 0x138;   ///< a point name, with the point recalls
inline constexpr int PointRecall = 0x38;  ///< the point recalls alone
}  // namespace edit_mode

class CEditEx : public QLineEdit {
  Q_OBJECT
 public:
  explicit CEditEx(QWidget* parent = nullptr);

  /// Sets the entry mode (an `edit_mode` value or any or of recall bits) and the window that owns the field
  /// (a bar or a dialog, or null). A mode without recall bits shows no pop-up.
  void Init(int mode, QWidget* owner = nullptr);
  [[nodiscard]] int Mode() const { return m_mode; }
  [[nodiscard]] QWidget* Owner() const { return m_owner; }

  /// Text set by the program: shown, and taken as committed, so that it fires nothing; it is no suggestion.
  /// Over a text the field refuses, it ends the refusal and the user is told (see above).
  void SetText(const QString& text);
  /// Commits the text as leaving the field would; true when `Committed` fired.
  bool Commit();
  [[nodiscard]] const QString& CommittedText() const { return m_committed; }
  /// Called by a `Committed` handler that cannot take the text (after telling the user why): the text stays
  /// as typed, the focus comes back to the field with the text selected, and the text counts as not
  /// committed, so that leaving the field or OK reads it again. OK does nothing while the field refuses.
  void Refuse();
  /// Whether the handler refused the text last committed; cleared by the next commit and by text that the
  /// program puts in the field.
  [[nodiscard]] bool IsRefused() const { return m_refused; }
  /// The text last refused.
  [[nodiscard]] const QString& RefusedText() const { return m_refusedText; }

  /// The point name that the screen suggests for an empty field (empty for none). The suggestion fills an
  /// empty field, selected, so that it is taken as it stands or replaced by typing; a later suggestion
  /// replaces it while the user has not changed it, and an empty one takes it away. It fires nothing.
  void SetSeedPnt(const QString& name);
  [[nodiscard]] const QString& SeedPnt() const { return m_seed; }

  /// The answer of a recall tool: `text` replaces the field's text and is committed as if typed; `value` and
  /// `kind` (the recall item that asked) stay for the screen to read.
  void ModeReturn(const QString& text, double value, int kind);
  [[nodiscard]] double ReturnValue() const { return m_returnValue; }
  [[nodiscard]] int ReturnKind() const { return m_returnKind; }

  /// A field that takes digits only (the keypad then opens with digits).
  void SetDigitsOnly(bool on);
  [[nodiscard]] bool IsDigitsOnly() const { return m_digitsOnly; }
  /// The text typed on the on-screen keypad: it replaces the field's text as typing would.
  void FillFromKeypad(const QString& text);
  [[nodiscard]] bool IsFilledFromKeypad() const { return m_filledFromKeypad; }

  /// Opens the recall pop-up below the field.
  void ShowRecallMenu();

 signals:
  void Committed(const QString& text);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  /// A read-only or disabled field shows no pop-up button: nothing it offers could change the text.
  void changeEvent(QEvent* event) override;

 private:
  void PlaceRecall();
  /// The text changed: by the user's typing when `m_edited`, else by the program.
  void OnTextChanged();
  /// Tells, once the program's change has run its course, that `dropped` was not taken.
  void TellDropped(const QString& dropped);
  int m_mode = 0;
  QWidget* m_owner = nullptr;
  QString m_committed;
  QString m_accepted;  ///< the committed text before the one being committed, which a refusal goes back to
  QString m_refusedText;
  QString m_seed;
  double m_returnValue = 0;
  int m_returnKind = 0;
  bool m_digitsOnly = false;
  bool m_filledFromKeypad = false;
  bool m_refused = false;
  bool m_edited = false;          ///< the change under way is the user's own
  bool m_programSetting = false;  ///< the change under way is `SetText`'s
  QString m_shown;                ///< the text as it was shown before the change under way
  int m_reads = 0;                ///< how often the text was read as the user's (`Commit`)
  CBtn* m_recall = nullptr;
  bool m_offered = false;  ///< the application has recall items for the mode
};

/// Commits the field of `area` (a dialog or a bar) that has the focus, as leaving it would, and the cells left
/// open in its lists and grids, and reads again every field of `area` that refused its text before; false when
/// one refuses, or when a grid's cell refuses its text (`CGridCtrl::RefuseEdit`). The refusing field then has
/// the focus back with its text selected, and whatever was to follow must not run. A field that refused its
/// text before is read again, so that each tap or key that it stops tells why once.
[[nodiscard]] bool CommitTypedFields(QWidget& area);

/// Makes the buttons of `area` (a dialog or a bar) act on what is typed there: a tap on a button first commits
/// the typed fields (`CommitTypedFields`), and while one refuses its text the tap does nothing but tell why,
/// once (a tap whose press took the focus from the field has told already), so that no step, pick,
/// measurement or store runs on the values held before. The gate is a child of `area`. Buttons
/// that neither read nor store what is typed (Cancel, Back, Close, the recall button of a field) are let
/// through with `LetThrough`.
class CTypingGate : public QObject {
  Q_OBJECT
 public:
  explicit CTypingGate(QWidget& area);
  /// The tap on `button` goes to it whatever the fields hold.
  static void LetThrough(QAbstractButton* button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& m_area;
};

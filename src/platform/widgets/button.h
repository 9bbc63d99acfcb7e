#pragma once

/// The program's picture button: an icon by id with a caption beside it, drawn flat in the theme. A button
/// tells its owner which command it stands for by its id, as `Command` (id), and reports the press once the
/// click has finished, so a handler may close or delete the window that holds the button.

#include <QAbstractButton>
#include <QColor>

class CBtn : public QAbstractButton {
  Q_OBJECT
 public:
  /// Where the icon sits: beside the caption, or centred alone (the form of a button without caption).
  enum class Align { IconBeside = 0, Centred = 1 };
  /// The button's look: neutral, or filled with the accent for the one default action of a screen.
  enum class Emphasis { Normal, Accent };

  explicit CBtn(QWidget* parent = nullptr);

  /// Makes a button in `parent` with the command `id`, at `rect` (empty for a layout to place), with icon
  /// `iconId` and `tooltip`; `iconSize` is in design pixels.
  static CBtn* AddButton(QWidget* parent, int id, const QRect& rect, int iconId, const QString& tooltip,
                         Align align = Align::IconBeside, int iconSize = 32);
  /// Sets up a button that already exists: command id, icon, caption, alignment and icon size.
  void Initialize(int id, int iconId, const QString& caption, Align align = Align::IconBeside, int iconSize = 32);

  [[nodiscard]] int Id() const { return m_id; }
  void SetId(int id) { m_id = id; }

  void SetIcon(int iconId);
  [[nodiscard]] int IconId() const { return m_iconId; }
  /// The icon shown while the button is disabled; 0 draws the normal icon greyed.
  void SetDisabledIcon(int iconId) { m_disabledIconId = iconId; }
  [[nodiscard]] int DisabledIconId() const { return m_disabledIconId; }
  void SetAlign(Align align);
  [[nodiscard]] Align GetAlign() const { return m_align; }
  void SetCaption(const QString& caption);
  /// Text and background colours in place of the theme's; an invalid colour returns to the theme.
  void SetColor(const QColor& text, const QColor& background);
  void SetEmphasis(Emphasis emphasis);
  /// The larger caption font of the bottom buttons.
  void EnableLargeFont(bool large = true);
  /// Sets the caption font again at the program's current scale, large or not as chosen.
  void ApplyScaling() { EnableLargeFont(m_largeFont); }
  /// A checked button shows its pressed state and a mark, so it reads without colour.
  void SetCheck(bool checked);
  [[nodiscard]] bool GetCheck() const { return isChecked(); }

  /// Whether the caption fits beside the icon; when it doesn't, the icon gives way to the caption. False
  /// when even the caption alone is cut.
  [[nodiscard]] bool CaptionFits() const;
  [[nodiscard]] bool IconShown() const;
  /// A button of a row whose buttons read alike shows its caption alone, its picture set aside, while another
  /// button's caption has no room beside its own picture.
  void SetPictureSetAside(bool aside);
  [[nodiscard]] bool PictureSetAside() const { return m_pictureSetAside; }

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 signals:
  void Command(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_id = 0;
  int m_iconId = 0;
  int m_disabledIconId = 0;
  int m_iconSize = 32;
  Align m_align = Align::IconBeside;
  Emphasis m_emphasis = Emphasis::Normal;
  bool m_largeFont = false;
  bool m_pictureSetAside = false;
  QColor m_text, m_background;
};

/// Sets up one of the large function buttons of the keypad and the calculator: its command `id`, `caption`,
/// whether it stays pressed (checkable), and `colour` behind it.
void InitKeyButton(CBtn& button, int id, const QColor& colour, const QString& caption, bool checkable, int iconId = 0);

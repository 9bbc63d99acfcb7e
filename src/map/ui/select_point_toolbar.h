#pragma once

/// The bar with which a dialog, a toolbar or a point-name field asks the user for one point (frame mode 9):
/// picked on the map, typed by name, chosen from the list or stored new. It shows the point's name, its
/// coordinates in the display order and its code, marks it on the map, and hands it back on accept: to the
/// requester's callback (code 2382 with the point, 2472 and none on cancel) or, without a callback, through
/// the frame to the requesting field, which then gets GetResult.

#include "map/view.h"
#include "platform/widgets/toolbar.h"

#include <functional>
#include <optional>

class CBtn;
class CEditEx;
class QCheckBox;
class QLabel;

/// What the bar needs of the frame, the point store and the formatter.
class ISelectPointFrame {
 public:
  virtual ~ISelectPointFrame() = default;
  /// The stored point of a name (project points first); none for a name that is not stored.
  [[nodiscard]] virtual std::optional<Pnt> ResolvePoint(const QString& name) const = 0;
  /// The point list in selection mode; the chosen point's name, or none.
  virtual std::optional<QString> ChoosePointFromDatabase() = 0;
  /// Whether the program offers the point list here; without it the list button is greyed.
  [[nodiscard]] virtual bool HasPointList() const { return true; }
  /// The store dialog in new-point mode on `point`; when accepted the stored-point record is written and the
  /// stored point comes back.
  virtual std::optional<Pnt> StoreNewPoint(const Pnt& point) = 0;
  virtual bool AskYesNo(const QString& title, const QString& text) = 0;
  virtual void PlaySoundEvent(int event) = 0;
  /// Hides the bar (show 0), restoring the frame's mode and answering a requesting field.
  virtual void ShowSelectPointToolbar(int show) = 0;
  [[nodiscard]] virtual QString CoordinateLabel(int axis) const = 0;
  [[nodiscard]] virtual QString FormatCoordinate(const Pnt& point, int axis) const = 0;
  /// The map's colour state of the view-control bar, and setting it (1 full colour).
  [[nodiscard]] virtual int ColourState() const = 0;
  virtual void SetColourState(int state) = 0;
};

class CSelectPointToolbar : public CKWToolbar {
  Q_OBJECT

 public:
  static constexpr int kPicked = 2382, kCancelled = 2472;
  enum Command : int { kAccept = 1, kCancel = 52, kList = 1158, kNewPoint = 2807 };
  using Callback = std::function<int(int code, const Pnt* point)>;

  CSelectPointToolbar(QLMView& view, ISelectPointFrame& frame, QWidget* parent = nullptr);

  void Start(const QString& prompt, const QString& name, Callback callback, int askToStoreDesignPoints);
  [[nodiscard]] QString GetResult() const;
  /// A map pick delivered by the frame: code 2382 with the picked point.
  int InputCallback(int code, const Pnt* point);
  void Refresh();
  void OnAccept();
  void OnCancel();
  void OnList();
  void OnNewPoint();
  void SetAcceptAtOnce(bool on);
  [[nodiscard]] const std::optional<Pnt>& SelectedPoint() const { return m_selected; }
  [[nodiscard]] CEditEx* NameField() const { return m_nameField; }
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] QString CoordinateText(int axis) const;
  [[nodiscard]] QString CodeText() const;

 private:
  void MarkPoint();
  std::optional<Pnt> AcceptPickedPoint(const Pnt& point);
  void Finish();
  void Layout();
  void resizeEvent(QResizeEvent* event) override;
  /// A high-resolution screen gives the name field, the check box and the texts the buttons' large font.
  void ApplyScaling() override;

  QLMView& m_view;
  ISelectPointFrame& m_frame;
  CEditEx* m_nameField = nullptr;
  std::map<int, CBtn*> m_buttons;
  std::map<int, QString> m_captions;  ///< each button's caption on one line
  QLabel* m_prompt = nullptr;
  std::array<QLabel*, 3> m_labels{};
  std::array<QLabel*, 3> m_values{};
  QLabel* m_codeLabel = nullptr;
  QLabel* m_code = nullptr;
  QCheckBox* m_acceptAtOnce = nullptr;
  Callback m_callback;
  QString m_promptText;
  QString m_initialText;
  std::optional<Pnt> m_selected;
  int m_askToStore = 0;
  bool m_bound = false;  ///< The first start has set the fonts.
  int m_savedColour = 1;
};

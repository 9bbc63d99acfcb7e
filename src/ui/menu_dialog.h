#pragma once

/// The program's menus: a title in the header strip, a grid of large picture buttons, one per item, and the
/// dialog's bottom buttons. A caller fills a `CMenu1Dlg`, runs it and asks which item was chosen:
///
///   CMenu1Dlg menu;
///   menu.SetTitle(CLoadStr(text::SettingsMenu));
///   menu.AddItem(CLoadStr(text::Units), 0, 2951);
///   if (menu.DoModalMenu(false) == CMenu1Dlg::kItemChosen) switch (menu.GetSelectedId()) { ... }
///
/// The items stand in one centred column when they fit, else in two columns, and the two columns scroll when
/// they don't fit either. `CMenuPopup` is the small list that comes up where a tap on the map hit several
/// things.

#include "ui/dialog.h"

#include "platform/base/clock.h"

#include <QRect>
#include <QStringList>

#include <optional>
#include <vector>

class CBtn;
class QScrollBar;

/// Where the buttons of a menu of `count` items go in a client area, `rowHeight` pixels a row. Positions
/// are display positions; `ItemAt` maps them to items.
struct MenuLayout {
  enum class Kind { OneColumn, TwoColumns, Scrolling };
  Kind kind = Kind::OneColumn;
  std::vector<QRect> buttons;  ///< In client coordinates at scroll position 0.
  QRect scrollBar;             ///< Empty unless scrolling.
  int scrollRange = 0;         ///< Pixels.
};
[[nodiscard]] MenuLayout ComputeMenuLayout(int count, int rowHeight, const QRect& client);

class CMenu2Dlg;

class CMenu1Dlg : public CKWDialog {
  Q_OBJECT
 public:
  /// The results of `DoModalMenu`.
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  static constexpr int kItemChosen = 8;
  /// The id `GetSelectedId` gives for the middle button.
  static constexpr int kExtraId = 99;
  static constexpr int kMaxItems = 50;

  explicit CMenu1Dlg(QWidget* parent = nullptr);
  ~CMenu1Dlg() override;

  /// Adds an item; returns its position.
  int AddItem(const QString& text, int id, int bitmapId);
  /// Runs the menu. With `ownButtons` false the menu has a Cancel button only; with true the caller has set
  /// the button mode and captions. 1 for OK, 2 for Cancel, 8 for an item or the middle button.
  int DoModalMenu(bool ownButtons);
  /// 99 for the middle button, -1 when nothing was chosen, else the chosen item's id.
  [[nodiscard]] int GetSelectedId() const;
  /// A disabled item shows greyed and can't be chosen.
  void SetItemEnabled(int position, bool enabled);
  [[nodiscard]] bool IsItemEnabled(int position) const;
  /// Chooses the item at `position` and ends the menu; a position past the last item is ignored.
  void SelectItem(int position);

  /// Rows grow by 10 design pixels when the large-font display setting is on (`CZUZezeApp::IsLargeFont`);
  /// this switches them on for one menu as well.
  void SetLargeFont(bool large) { setProperty("largeFont", large); }

  /// With two columns, the first half of the items down the left column rather than across the rows.
  bool m_bColumnMajor = false;

  [[nodiscard]] int ItemCount() const { return static_cast<int>(m_texts.size()); }
  [[nodiscard]] const QStringList& ItemTexts() const { return m_texts; }
  /// The item at a display position.
  [[nodiscard]] int ItemAt(int position) const;
  /// The item buttons by display position, once the menu is open.
  [[nodiscard]] std::vector<CBtn*> ItemButtons() const;
  [[nodiscard]] MenuLayout::Kind LayoutKind() const;

 protected:
  void OnInitDialog() override;
  void OnExtra() override;

 private:
  friend class CMenu2Dlg;
  void CloseChild();

  CMenu2Dlg* m_child = nullptr;
  QStringList m_texts;
  std::vector<int> m_ids;
  std::vector<int> m_bitmaps;
  std::vector<bool> m_enabled;
  int m_selected = -1;
  bool m_ownButtons = false;
};

/// The buttons of a menu, laid out and scrolled inside it.
class CMenu2Dlg : public QWidget {
  Q_OBJECT
 public:
  explicit CMenu2Dlg(CMenu1Dlg& owner);

  [[nodiscard]] int RowHeight() const { return m_rowHeight; }
  [[nodiscard]] const std::vector<CBtn*>& Buttons() const { return m_buttons; }
  [[nodiscard]] MenuLayout::Kind Kind() const { return m_layout.kind; }
  [[nodiscard]] QScrollBar* ScrollBar() const { return m_scrollBar; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Place();
  void ScrollTo(int position);

  static constexpr int kThumbTrackMs = 120;

  CMenu1Dlg& m_owner;
  int m_rowHeight;
  std::vector<CBtn*> m_buttons;
  QScrollBar* m_scrollBar;
  MenuLayout m_layout;
  std::optional<Clock::TimePoint> m_thumbTaken;  ///< when the dragged thumb last moved the buttons
};

/// A list of up to 16 lines, the first of which may be a title, with one line checked.
class CMenuPopup {
 public:
  static constexpr int kMaxEntries = 16;
  /// Fills the list; false when there is nothing to show.
  bool Build(const QStringList& entries, bool title, int checked);
  /// Shows it at (x, y) in screen coordinates (a negative value centres on that axis of `parent`, or of the
  /// main window), kept inside the window; the chosen entry counted from the first after the title, or -1.
  int Track(int x, int y, QWidget* parent = nullptr);

  [[nodiscard]] const QStringList& Entries() const { return m_entries; }
  /// Where the list goes for a request at (x, y) with a list of `size` in a window at `window`; y is the
  /// list's vertical centre.
  [[nodiscard]] static QPoint Position(int x, int y, const QSize& size, const QRect& window);

 private:
  QStringList m_entries;
  bool m_title = false;
  int m_checked = -1;
};

#pragma once

/// The strip across the top of every dialog: the title on the left, on a band that runs from one colour to
/// another, and a row of tap icons on the right (help, calculator, desktop, keyboard, battery, from right to
/// left). The strip takes no taps itself: a tap reaches the dialog, which asks `HitTest` what was under it.

#include <QColor>
#include <QRect>
#include <QWidget>

#include <array>

/// The icons a header can offer; the values are the dialog's tap flags.
enum class HeaderTap : int { None = 0, Help = 2, Calculator = 4, Desktop = 8, Keyboard = 16, Battery = 32 };

class CKWHeader : public QWidget {
  Q_OBJECT
 public:
  explicit CKWHeader(QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  [[nodiscard]] const QString& Title() const { return m_title; }
  /// The icons to offer, an or of `HeaderTap` values.
  void SetTapFlags(int flags);
  [[nodiscard]] int TapFlags() const { return m_tapFlags; }
  void SetColors(const QColor& back1, const QColor& back2, const QColor& text);

  /// The flag of the icon whose zone holds (x, y), edges included, or 0. (x, y) is in the strip's
  /// coordinates, which are the dialog's: the strip sits at the dialog's top-left corner.
  [[nodiscard]] int HitTest(int x, int y) const;

  /// Shows the battery icon of the power flag: 1 high, 2 low, 8 charging, anything else critical or unknown.
  void SetBatteryIcon(int powerFlag);
  [[nodiscard]] int BatteryIcon() const { return m_batteryIcon; }

  /// A tap zone: the flag and the rectangle that a tap on the icon may land in, edges included. The zone runs
  /// the strip's height and from the icon's left edge to its right-hand neighbour's (or the strip's edge); the
  /// leftmost reaches `kMinTapWidth` where the icons leave it less. `icon` is where the icon is drawn.
  struct Zone {
    int flag = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    QRect icon;
  };
  /// The width a gloved finger needs, in pixels.
  static constexpr int kMinTapWidth = 40;
  [[nodiscard]] int ZoneCount() const { return m_zoneCount; }
  [[nodiscard]] const Zone& ZoneAt(int index) const { return m_zones.at(index); }
  /// The rectangle left for the title, after the icons.
  [[nodiscard]] QRect TitleRect() const;
  /// True when the title does not fit and is cut with an ellipsis.
  [[nodiscard]] bool IsTitleClipped() const;

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayoutZones();
  [[nodiscard]] int IconOf(int flag) const;

  QColor m_back1, m_back2, m_text;
  std::array<Zone, 10> m_zones{};
  int m_tapFlags = 0;
  int m_zoneCount = 0;
  int m_batteryIcon = -1;
  QString m_title;
};

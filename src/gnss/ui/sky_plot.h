#pragma once

/// The satellites the receiver tracks, as a polar sky plot (north up, azimuth clockwise, the horizon at the
/// rim and the zenith in the middle) or as a table with their signals, refreshed every five seconds; where
/// the driver allows it the user switches GLONASS on and off here.

#include "gnss/core/gnss_data.h"
#include "ui/dialog.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <vector>

class CGridCtrl;
class G2;
class QTimer;

/// The sky plot's geometry on a plot area of `width` by `height` pixels.
struct SkyPlotGeometry {
  int cx = 0, cy = 0;  ///< the zenith
  int radius = 0;      ///< the horizon

  SkyPlotGeometry(int width, int height);
  /// A direction in whole degrees; elevations outside 0 to 90 are not clamped.
  [[nodiscard]] QPoint Place(int azimuth, int elevation) const;
  /// The ring of an elevation, in whole degrees.
  [[nodiscard]] int RingRadius(int elevation) const;
};

/// What the plot reads of the GNSS manager and its driver.
class ISkyPlotSource {
 public:
  virtual ~ISkyPlotSource() = default;
  /// Asks the receiver for its satellites; the answer comes with a later snapshot.
  virtual void RequestSatellites() = 0;
  virtual bool GetLatestData(G2Data& data) = 0;
  [[nodiscard]] virtual bool IsGlonassCapable() = 0;
  [[nodiscard]] virtual bool IsGlonassOn() = 0;
  virtual void SetGlonass(bool on) = 0;
  /// Whole degrees; 0 none.
  [[nodiscard]] virtual int ElevationMask() = 0;
  /// The systems the driver reports, as a mask of `SatelliteSystem` codes.
  [[nodiscard]] virtual int ReportedSystems() = 0;
};

/// The plot over the program's GNSS manager and its driver.
class G2SkyPlotSource : public ISkyPlotSource {
 public:
  explicit G2SkyPlotSource(G2& manager) : m_manager(manager) {}
  void RequestSatellites() override;
  bool GetLatestData(G2Data& data) override;
  bool IsGlonassCapable() override;
  bool IsGlonassOn() override;
  void SetGlonass(bool on) override;
  int ElevationMask() override;
  int ReportedSystems() override;

 private:
  G2& m_manager;
};

/// The plot area: the static background is drawn once for its size, each frame is composed off screen.
class CSkyPlotView : public QWidget {
  Q_OBJECT
 public:
  explicit CSkyPlotView(QWidget* parent = nullptr);
  void SetSatellites(const G2DataSatelliteList& satellites, int elevationMask, int systems);
  /// The frame as drawn now, for tests and the gallery.
  [[nodiscard]] QImage Frame();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawBackground();
  void Compose(QPaintDevice& target);

  G2DataSatelliteList m_satellites;
  int m_mask = 0;
  int m_systems = 0;
  QPixmap m_background;
};

class CGPSDlgSkyPlot : public CKWDialog {
  Q_OBJECT
 public:
  enum ViewMode : int { kPlot = 0, kList = 1 };
  /// Refresh interval, ms.
  static constexpr int kRefreshMs = 5000;

  explicit CGPSDlgSkyPlot(ISkyPlotSource& source, QWidget* parent = nullptr);

  void SetViewMode(int mode);
  [[nodiscard]] int ViewMode() const { return m_mode; }
  void Refresh();
  void OnToggleGlonass();

  [[nodiscard]] CGridCtrl* List() const { return m_grid; }
  [[nodiscard]] CSkyPlotView* Plot() const { return m_plot; }
  [[nodiscard]] QTimer* Timer() const { return m_timer; }
  [[nodiscard]] const G2Data& Snapshot() const { return m_data; }
  /// The icon of a list row's first cell (row from 1).
  [[nodiscard]] int RowIcon(int row) const {
    return row >= 1 && row <= int(m_rowIcons.size()) ? m_rowIcons[row - 1] : 0;
  }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;

 private:
  void UpdateGlonassButton();
  void BuildList();
  void FillList();
  void SetListCell(int row, int column, const QString& text, int iconId);

  ISkyPlotSource& m_source;
  int m_mode = kPlot;
  G2Data m_data;
  CGridCtrl* m_grid = nullptr;
  CSkyPlotView* m_plot = nullptr;
  QTimer* m_timer = nullptr;
  std::vector<int> m_rowIcons;  ///< what each row's first cell shows
  int m_listMask = 0;
  bool m_listBuilt = false;
  bool m_sizeColumns = false;  ///< the columns are sized to the first rows written after a build
  bool m_glonassCapable = false;
};

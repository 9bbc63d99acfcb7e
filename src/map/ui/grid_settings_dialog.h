#pragma once

/// The map grid settings: origin, extents and spacings of the horizontal grid, the height of the vertical
/// grid and what of them is filled or drawn. Edits take effect when a field is left; Cancel puts the origin
/// and the horizontal grid back as they were when the dialog opened. Picking the origin on the map ends the
/// dialog with kPickOrigin; the caller picks the point, stores it and opens the dialog again.

#include "map/grid_settings.h"
#include "ui/dialog.h"

#include <array>

class CEditEx;
class CBtn;
class QCheckBox;

class C3DSettingsDlg : public CKWDialog {
  Q_OBJECT

 public:
  static constexpr int kPickOrigin = 3;

  C3DSettingsDlg(C3DGridSettings& grids, IMapHost& host, QWidget* parent = nullptr);

  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void ShowValues();
  /// Reads the fields typed into and rebuilds a shown horizontal grid.
  void OnEditKillFocus();
  void OnDefault();
  void OnPickOrigin();
  [[nodiscard]] CEditEx* Field(int index) const { return m_fields[index]; }
  [[nodiscard]] QCheckBox* XYFacesBox() const { return m_xyFaces; }
  [[nodiscard]] QCheckBox* VerticalFacesBox() const { return m_vertFaces; }
  [[nodiscard]] QCheckBox* VerticalEdgesBox() const { return m_vertEdges; }

 private:
  /// Takes the fields and checks into the grid settings; false when a field refused its text.
  bool ReadControls();
  void OnChecks();

  C3DGridSettings& m_grids;
  IMapHost& m_host;
  std::array<CEditEx*, 8> m_fields{};  ///< Easting, northing, elevation, extents x and y, spacings x and y, height.
  std::array<QString, 8> m_shown;      ///< What each field was last given, so that only a typed field is read.
  QCheckBox* m_xyFaces = nullptr;
  QCheckBox* m_vertFaces = nullptr;
  QCheckBox* m_vertEdges = nullptr;
  Pnt m_savedOrigin;
  std::array<double, 4> m_savedGrid{};
};

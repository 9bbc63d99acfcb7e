#pragma once

/// The template tool: a road template's zones, one side at a time, in a grid of name, width, kind of
/// vertical value, grade and vertical offset; commands to add, delete, reorder and copy zones and to edit one
/// in depth (the zone editor); a station field and a slider that choose where the template is looked at, and
/// the cross-section there in a small preview. On the handheld of machine type 1947 the zones, a section line
/// and the cross-section are drawn on the main map as well. The tool edits the template in place and keeps a
/// copy taken at opening: OK keeps the change, Cancel puts the copy back.

#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CBtn;
class CEditEx;
class CGridCtrl;
class CQLMControl;
class CZoneEditorDlg;
class IRoadEditorHost;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace lx {
class AlignmentQV;
class GradeSurfaceQV;
class Zone;
class ZonesQV;
}  // namespace lx

class CTemplateTool : public CKWDialog {
  Q_OBJECT
 public:
  enum Control : int {
    kMenu = 1726,
    kPreviewCheck = 1722,
    kZones3D = 1727,
    kZonesPlan = 1728,
    kFillZones = 1729,
    kStationField = 2616,
    kSlider = 2617,
    kAtStation = 1402,
    kShowSide2 = 1195,
    kShowSide1 = 1196,
    kPreview = 2611,
  };
  enum Command : int {
    kEditZone = 1015,
    kCopySide2To1 = 1017,
    kCopySide1To2 = 1018,
    kDeleteAll = 1602,
    kDeleteZone = 1721,
    kAddZone = 2587,
    kMoveOut = 31506,
    kMoveIn = 31507,
  };
  enum Column : int { kNameColumn, kWidthColumn, kTypeColumn, kGradeColumn, kOffsetColumn };
  /// The slider's scroll codes: the thumb moving, and the scroll ended (the thumb released).
  enum ScrollCode : int { kThumbTrack = 5, kEndScroll = 8 };

  explicit CTemplateTool(IRoadEditorHost& host, QWidget* parent = nullptr);
  ~CTemplateTool() override;

  /// Opens the tool on a road's template. `owner`, when given, is shown again when the tool closes; `Closed`
  /// then tells whether the user accepted.
  void EditTemplate(lx::GradeSurfaceQV& surface, CKWDialog* owner);
  /// Opens the tool on the road's chosen template (`roadTemplate`); nothing without one.
  void EditTemplate(lx::AlignmentQV& road, CKWDialog* owner);
  /// The zone editor closed: the grid is filled anew and the template drawn.
  void RefreshAfterZoneEdit();
  void DrawTemplate();
  void DrawZonesOnMap();
  void HighlightZoneOnMap(const lx::Zone* zone);
  /// Fills the grid, anew or (`inPlace`) writing into the rows shown; the focus zone's row gets the focus.
  void FillZoneGrid(const lx::Zone* focus, bool inPlace);

  // The commands, as the buttons, the menu and the grid run them.
  void OnMenu();
  void RunCommand(int command);
  void ShowSide(bool side2);
  void OnAtStation(bool on);
  void OnSliderScroll(int code);
  void OnStationKillFocus();
  void OnCheck(int id);
  void OnGridClicked(int row, int column);
  void OnGridEndEdit(int row, int column, const QString& text);

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] CEditEx* StationField() const { return m_editStation; }
  [[nodiscard]] QSlider* Slider() const { return m_slider; }
  [[nodiscard]] CBtn* Button(Control id) const;
  [[nodiscard]] QCheckBox* AtStationBox() const { return m_atStation; }
  [[nodiscard]] CQLMControl* PreviewControl() const { return m_preview; }
  [[nodiscard]] CZoneEditorDlg* ZoneEditor() const { return m_pZoneEditor.get(); }
  [[nodiscard]] lx::GradeSurfaceQV* Surface() const { return m_pSurface; }
  [[nodiscard]] lx::ZonesQV* ShownZones() const { return m_pZones; }
  [[nodiscard]] lx::Zone* SelectedZone() const { return m_pSelZone; }
  [[nodiscard]] int SelectedRow() const { return m_nSelRow; }
  [[nodiscard]] double Station() const { return m_dStation; }
  [[nodiscard]] int Accepted() const { return m_bAccepted; }
  [[nodiscard]] lx::AlignmentQV* Alignment() const { return m_pAlignment; }
  /// The preview's camera box of the last drawing: x from, x to, y from, y to, before the margin of 0.05.
  [[nodiscard]] std::array<double, 4> PreviewBox() const { return m_previewBox; }
  /// The centre line of the last drawing: its lowest and highest vertical offset.
  [[nodiscard]] std::array<double, 2> CentreLine() const { return m_centreLine; }
  /// Where the last drawing put the selected zone's marker, when it put one.
  [[nodiscard]] std::optional<std::array<double, 2>> ZoneMarker() const { return m_zoneMarker; }

 signals:
  /// The tool closed: 1 after OK, 0 after Cancel.
  void Closed(int accepted);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowMembers();
  /// Takes the station field and the check; false when the station does not read (the field keeps it).
  bool ReadControls();
  void Close();
  void LayOut();
  void DeleteZones(const std::vector<lx::Zone*>& zones);
  void MoveZone(bool outward);
  void CopySide(bool side2To1);
  void SetReadOnly(int row, int column, bool readOnly);
  void MarkSelectedRow();
  [[nodiscard]] bool IsHandheld() const;
  [[nodiscard]] lx::Zone* RowZone(int row) const;
  [[nodiscard]] QString SideText() const;
  [[nodiscard]] std::vector<lx::Zone*> ZonesShown() const;

  IRoadEditorHost& m_host;
  /// The zones' widths and offsets and the station, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
  CBtn* m_btnMenu = nullptr;
  CBtn* m_chkPreview = nullptr;
  CBtn* m_chkZones3D = nullptr;
  CBtn* m_chkZonesPlan = nullptr;
  CBtn* m_chkFillZones = nullptr;
  CBtn* m_ok = nullptr;
  CBtn* m_cancel = nullptr;
  QLabel* m_stationLabel = nullptr;
  CEditEx* m_editStation = nullptr;
  QSlider* m_slider = nullptr;
  QCheckBox* m_atStation = nullptr;
  QRadioButton* m_side2 = nullptr;
  QRadioButton* m_side1 = nullptr;
  bool m_bAtStation = false;
  std::unique_ptr<CZoneEditorDlg> m_pZoneEditor;
  bool m_bShowSide2 = true;
  int m_bAccepted = 0;
  std::int64_t m_hZonesInMap = 0;  ///< The include of the template's plan drawing in the map's work area.
  int m_nSelRow = 0;
  double m_dStation = 0;
  CQLMControl* m_preview = nullptr;  ///< Null without a map.
  lx::AlignmentQV* m_pAlignment = nullptr;
  lx::ZonesQV* m_pZonesSide2 = nullptr;
  lx::ZonesQV* m_pZonesSide1 = nullptr;
  lx::ZonesQV* m_pZones = nullptr;
  lx::Zone* m_pSelZone = nullptr;
  lx::GradeSurfaceQV* m_pSurface = nullptr;
  std::unique_ptr<lx::GradeSurfaceQV> m_pBackup;
  CGridCtrl* m_grid = nullptr;
  CKWDialog* m_pSettingsDlg = nullptr;
  std::array<double, 4> m_previewBox{};
  std::array<double, 2> m_centreLine{};
  std::optional<std::array<double, 2>> m_zoneMarker;
};

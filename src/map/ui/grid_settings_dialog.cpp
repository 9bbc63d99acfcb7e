#include "map/ui/grid_settings_dialog.h"

#include "map/texts.h"
#include "platform/widgets/button.h"
#include "ui/edit.h"
#include "ui/form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <optional>

C3DSettingsDlg::C3DSettingsDlg(C3DGridSettings& grids, IMapHost& host, QWidget* parent)
    : CKWDialog(parent), m_grids(grids), m_host(host) {
  SetTitle(CLoadStr(text::GridSettingsTitle));
  SetHelpTopic("Map_Grid_Settings.htm");
  SetButtonMode(ButtonMode::OkCancel);
  CForm* form = AddForm();
  form->AddNote(CLoadStr(text::HorizontalGrid));
  const Text labels[8] = {text::GridOriginEasting, text::GridOriginNorthing, text::GridOriginElevation,
                          text::GridExtentX,       text::GridExtentY,        text::GridSpacingX,
                          text::GridSpacingY,      text::GridVerticalHeight};
  for (int i = 0; i < 8; ++i) {
    if (i == 7) form->AddNote(CLoadStr(text::VerticalGrid));
    m_fields[i] = form->AddDistance(labels[i]);
    m_fields[i]->setMaxLength(256);
    connect(m_fields[i], &CEditEx::Committed, this, &C3DSettingsDlg::OnEditKillFocus);
  }
  m_xyFaces = form->AddCheck(text::GridXYFaces);
  m_vertFaces = form->AddCheck(text::GridVerticalFaces);
  m_vertEdges = form->AddCheck(text::GridVerticalEdges);
  for (QCheckBox* box : {m_xyFaces, m_vertFaces, m_vertEdges})
    connect(box, &QCheckBox::toggled, this, &C3DSettingsDlg::OnChecks);
  auto* pick = new CBtn(this);
  pick->Initialize(1835, 633, CLoadStr(text::PickGridOrigin));
  connect(pick, &CBtn::Command, this, &C3DSettingsDlg::OnPickOrigin);
  form->AddRow({}, pick);
  auto* fit = new CBtn(this);
  fit->Initialize(1151, 0, CLoadStr(text::GridDefault));
  connect(fit, &CBtn::Command, this, &C3DSettingsDlg::OnDefault);
  form->AddRow({}, fit);
}

void C3DSettingsDlg::OnInitDialog() {
  m_savedOrigin = m_grids.origin;
  m_savedGrid = {m_grids.extentX, m_grids.extentY, m_grids.spacingX, m_grids.spacingY};
  if (IsUndefined(m_grids.origin.easting)) m_grids.SetDefaultGrid();
  ShowValues();
}

void C3DSettingsDlg::ShowValues() {
  const double values[8] = {m_grids.origin.easting, m_grids.origin.northing, m_grids.origin.elevation,
                            m_grids.extentX,        m_grids.extentY,         m_grids.spacingX,
                            m_grids.spacingY,       m_grids.verticalHeight};
  for (int i = 0; i < 8; ++i) {
    m_shown[i] = m_host.FormatDistance(values[i], -1);
    m_fields[i]->SetText(m_shown[i]);
  }
  const QSignalBlocker a(m_xyFaces), b(m_vertFaces), c(m_vertEdges);
  m_xyFaces->setChecked(m_grids.xyFaces == 1);
  m_vertFaces->setChecked(m_grids.verticalFaces == 1);
  m_vertEdges->setChecked(m_grids.verticalEdges == 1);
}

bool C3DSettingsDlg::ReadControls() {
  m_grids.xyFaces = m_xyFaces->isChecked() ? 1 : 0;
  m_grids.verticalFaces = m_vertFaces->isChecked() ? 1 : 0;
  m_grids.verticalEdges = m_vertEdges->isChecked() ? 1 : 0;
  double* targets[8] = {&m_grids.origin.easting, &m_grids.origin.northing, &m_grids.origin.elevation,
                        &m_grids.extentX,        &m_grids.extentY,         &m_grids.spacingX,
                        &m_grids.spacingY,       &m_grids.verticalHeight};
  // A field left as shown keeps its value whole: read again it would lose the decimals it was shown with.
  // A field whose text does not read keeps the focus and its text, and no value of the grid changes.
  std::optional<double> values[8];
  for (int i = 0; i < 8; ++i) {
    if (m_fields[i]->text() == m_shown[i]) continue;
    values[i] = m_host.ParseDistance(m_fields[i]->text());
    if (!values[i]) {
      m_fields[i]->Refuse();
      return false;
    }
  }
  for (int i = 0; i < 8; ++i) {
    if (!values[i]) continue;
    *targets[i] = *values[i];
    m_shown[i] = m_fields[i]->text();
  }
  return true;
}

void C3DSettingsDlg::OnEditKillFocus() {
  if (ReadControls() && m_grids.xyOn) m_grids.BuildXYGrid(1);
}

void C3DSettingsDlg::OnChecks() {
  ReadControls();
  m_grids.ApplyVisibility();
}

void C3DSettingsDlg::OnDefault() {
  m_grids.SetDefaultGrid();
  ShowValues();
}

void C3DSettingsDlg::OnPickOrigin() {
  if (ReadControls()) EndDialog(kPickOrigin);
}

void C3DSettingsDlg::OnOK() {
  m_grids.BuildXYGrid(m_grids.xyOn);
  CKWDialog::OnOK();
}

void C3DSettingsDlg::OnCancel() {
  m_grids.origin = m_savedOrigin;
  m_grids.extentX = m_savedGrid[0];
  m_grids.extentY = m_savedGrid[1];
  m_grids.spacingX = m_savedGrid[2];
  m_grids.spacingY = m_savedGrid[3];
  m_grids.BuildXYGrid(m_grids.xyOn);
  CKWDialog::OnCancel();
}

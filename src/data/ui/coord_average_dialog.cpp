#include "data/ui/coord_average_dialog.h"

#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "data/ui/texts.h"
#include "platform/base/undefined.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <QLabel>
#include <QVBoxLayout>

CCoordAveragerDlg::CCoordAveragerDlg(CSvPnts& store, CSurveyUtility& units, IStorePointHost& storeHost, CTDSRaw* raw,
                                     QWidget* parent)
    : CKWDialog(parent),
      m_store(store),
      m_units(units),
      m_storeHost(storeHost),
      m_raw(raw),
      m_averager(store),
      m_shown(units) {
  m_shown.showAgain = [this] { Recompute(); };
  SetTitle(CLoadStr(text::AverageTitle));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::StakeStore));
  SetHelpTopic("Point_Averaging.htm");
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 1, 1, 1);
  m_grid = new CGridCtrl(Body());
  m_grid->setObjectName("observations");
  layout->addWidget(m_grid, 1);
  for (QLabel*& result : m_results) {
    result = new QLabel(Body());
    layout->addWidget(result);
  }
  connect(m_grid, &CGridCtrl::CheckChanged, this, [this](int row, int column, bool checked) {
    if (column != 0 || row < 1) return;
    m_averager.SetUsed(row - 1, checked);
    Recompute();
  });
}

void CCoordAveragerDlg::OnInitDialog() {
  m_grid->SetColumns({CLoadStr(text::AverageUse), CLoadStr(text::FileName), CLoadStr(text::AverageDescription),
                      CLoadStr(text::AverageDistance), CLoadStr(text::AverageDirection),
                      CLoadStr(text::AverageElevationDifference)});
  m_grid->DeleteAllRows();
  for (int index = 0; index < m_averager.GetCount(); ++index) {
    const int row = m_grid->InsertRow({QString(), QString(), QString(), QString(), QString(), QString()});
    m_grid->SetCheckCell(row, 0, true);
  }
  Recompute();
  // The use, name and direction columns have their set widths; the others fit their captions and values.
  m_grid->AutoSizeColumns();
  for (const auto& [column, width] : {std::pair{0, 40}, {1, 40}, {4, 80}})
    m_grid->setColumnWidth(column, CHiDpi::Program().ScaleX(width));
}

QString CCoordAveragerDlg::Distance(double value) const {
  return IsUndefined(value) ? QString() : m_units.FormatDistance(value);
}

QString CCoordAveragerDlg::ResultLine(int line) const {
  return line >= 0 && line < 3 ? m_results[line]->text() : QString();
}

void CCoordAveragerDlg::Recompute() {
  Pnt mean;
  crds_initPnt(mean);
  const bool ok = m_averager.ComputeAverage(mean);
  for (int index = 0; index < m_averager.GetCount(); ++index) {
    const int row = index + 1;
    const Pnt point = m_averager.GetObservationPnt(index);
    m_grid->SetItemText(row, 1, point.name);
    m_grid->SetItemText(row, 2, point.description);
    const AverageSpread spread =
        ok ? m_averager.ComputeSpread(mean, index) : AverageSpread{kUndefined, kUndefined, kUndefined};
    m_grid->SetItemText(row, 3, Distance(spread.distance));
    m_grid->SetItemText(row, 4, m_units.FormatDirection(spread.direction));
    m_grid->SetItemText(row, 5, Distance(spread.elevationDifference));
  }
  const Text* labels[3] = {&text::AverageNorthing, &text::AverageEasting, &text::AverageElevation};
  const double values[3] = {mean.northing, mean.easting, mean.elevation};
  for (int line = 0; line < 3; ++line)
    m_results[line]->setText(CLoadStr(*labels[line]) + (ok ? Distance(values[line]) : m_units.FormatDistance(0)));
}

bool CCoordAveragerDlg::WriteRawRecords(const Pnt& stored) {
  if (!m_raw) return true;
  m_raw->WriteNote(QStringLiteral("Coordinate Averaging"));
  for (int index = 0; index < m_averager.GetCount(); ++index) {
    if (!m_averager.IsUsed(index)) continue;
    const Pnt point = m_averager.GetObservationPnt(index);
    QString note = CLoadStr(text::AverageNotePoint) + point.name;
    // No difference where either value is unknown: such a point takes no part in that mean.
    if (point.IsDefined()) {
      note += CLoadStr(text::AverageNoteNorthing) + Distance(stored.northing - point.northing);
      note += CLoadStr(text::AverageNoteEasting) + Distance(stored.easting - point.easting);
    }
    if (stored.HasElevation() && point.HasElevation())
      note += CLoadStr(text::AverageNoteElevation) + Distance(stored.elevation - point.elevation);
    m_raw->WriteNote(note);
  }
  return m_raw->WriteStorePoint(stored) == 1;
}

void CCoordAveragerDlg::OnOK() {
  Pnt mean;
  if (!m_averager.ComputeAverage(mean, m_storeHost.NextPointName())) return;
  CDlgEditPnts store(m_store, m_units, m_storeHost, this);
  store.SetRecordWriter([this](const Pnt& stored) { return WriteRawRecords(stored); });
  if (store.DoModalStore(&mean, store_flag::RoleComputed) != IdOk) {
    EndDialog(IdCancel);
    return;
  }
  m_storeHost.RedrawMap();
  m_storedCount = store.StoredCount();
  EndDialog(IdOk);
}

#include "app/shot_store_host.h"

#include "data/ui/store_point_dialog.h"
#include "instruments/t2.h"

namespace {

/// The instrument height's kind in the driver's height table.
constexpr int kInstrumentHeightKind = 4;

}  // namespace

QString CShotStoreHost::TopoDescription() const { return m_dialogHost.TopoDescription(); }

StoreChoice CShotStoreHost::RunStoreDialog(Pnt& point, int options, Shot& shot, const QString& title,
                                           const RecordWriter& writeRecord) {
  CDlgEditPnts dialog(m_store, m_units, m_dialogHost);
  if (writeRecord)
    dialog.SetRecordWriter([&dialog, &writeRecord](const Pnt& stored) {
      return writeRecord(stored, dialog.IsSideshot() ? StoreChoice::SideShot : StoreChoice::Traverse);
    });
  if (dialog.DoModalStore(&point, options, &shot, nullptr, title) != IdOk) return StoreChoice::Cancelled;
  return dialog.IsSideshot() ? StoreChoice::SideShot : StoreChoice::Traverse;
}

int CShotStoreHost::LineworkCommand() const { return static_cast<int>(m_dialogHost.GetLineworkMode()); }

void CShotStoreHost::SetLineworkCommand(int command) {
  m_dialogHost.SetLineworkMode(static_cast<LineworkMode>(command));
}

int CShotStoreHost::AddToFigure(const Pnt& stored, int lineworkCommand) {
  if (lineworkCommand == 0) return 0;
  m_dialogHost.AddToActiveFigure(stored, static_cast<LineworkMode>(lineworkCommand));
  return ActiveFigure();
}

double CShotStoreHost::InstrumentHeightMetres() const {
  return m_driver ? m_driver->GetHeight(kInstrumentHeightKind) : 0.0;
}

void CShotStoreHost::SetCurrentTargetHeightMetres(double metres) {
  if (m_driver) m_driver->SetHeight(metres, m_driver->GetCurrentHeightKind());
}

int CShotStoreHost::InstrumentKind() const { return m_driver ? m_driver->InstrumentKind() : 0; }

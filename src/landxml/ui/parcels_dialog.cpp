#include "landxml/ui/parcels_dialog.h"

#include "landxml/ui/texts.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"

#include <QColor>
#include <QHeaderView>

namespace {

/// The model whose map is redrawn as groups are shown or hidden from this list.
constexpr int kRedrawingMachine = 1947;

const QColor kShadedRow(245, 245, 255);

}  // namespace

CParcelsDlg::CParcelsDlg(lx::ParcelsCollectionQV& groups, IParcelsHost& host, QWidget* parent)
    : CKWDialog(parent), m_groups(groups), m_host(host) {
  setObjectName(QStringLiteral("CParcelsDlg"));
  SetTitle(CLoadStr(text::ParcelsTitle));
  SetHelpTopic(QStringLiteral("Parcels_(XML).htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::ParcelsStore), icon::Store.id, icon::StoreDisabled.id);
  SetExtraButton(CLoadStr(text::ParcelsStake), icon::StakeTarget.id, icon::StakeTargetDisabled.id);
  SetCancelButton(GetAltRightCaption());
  m_grid = new CGridCtrl(this);
  m_grid->setObjectName(QStringLiteral("parcels"));
  m_grid->horizontalHeader()->hide();
  m_grid->SetListMode(false);
  SetMainGrid(m_grid, 1);
  connect(m_grid, &CGridCtrl::CellTapped, this, &CParcelsDlg::OnGridClick);
}

void CParcelsDlg::OnInitDialog() {
  FillGrid();
  UpdateButtons();
}

void CParcelsDlg::FillGrid() {
  const CHiDpi& dpi = CHiDpi::Program();
  m_grid->DeleteAllRows();
  m_grid->SetColumns({QString(), QString()});
  m_grid->setColumnWidth(0, dpi.ScaleX(24));
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->verticalHeader()->setDefaultSectionSize(dpi.ScaleY(18));
  if (!m_filled) {
    if (const std::optional<QStringList> open = m_host.OpenGroups()) {
      // Shown before in this run: the groups open then are open again.
      for (const auto& entry : m_groups)
        if (entry.value && open->contains(entry.value->getName())) m_expanded.insert(entry.value.get());
    } else if (m_groups.GetCount() == 1 && m_groups.begin()->value) {
      // A list with a single group opens with that group open the first time.
      m_expanded.insert(m_groups.begin()->value.get());
    }
    m_filled = true;
    KeepOpenGroups();
  }
  const auto shade = [&](int row) {
    const QColor background = row % 2 == 0 ? kShadedRow : QColor(Qt::white);
    for (int column = 0; column < 2; ++column) m_grid->SetItemColors(row, column, QColor(Qt::black), background);
  };
  for (const auto& entry : m_groups) {
    lx::ParcelsQV* group = entry.value.get();
    if (!group) continue;
    const int row =
        m_grid->InsertRow({group->isVisible() ? CLoadStr(text::ParcelsGroupShown) : CLoadStr(text::ParcelsGroupHidden),
                           group->getName()});
    m_grid->SetItemData(row, -1, reinterpret_cast<std::intptr_t>(static_cast<lx::Object*>(group)));
    m_grid->SetItemIconOnly(row, 0, group->isVisible() ? icon::ParcelsShown.id : icon::ParcelsHidden.id);
    m_grid->SetItemIcon(row, 1, IsExpanded(group) ? icon::ParcelsExpanded.id : icon::ParcelsCollapsed.id);
    shade(row);
    if (!IsExpanded(group)) continue;
    for (const auto& parcelEntry : *group->GetParcels()) {
      lx::ParcelQV* parcel = parcelEntry.value.get();
      if (!parcel) continue;
      const bool chosen = parcel == m_chosen;
      if (chosen)
        parcel->setFlag(lx::kFlagChosen);
      else
        parcel->clearFlag(lx::kFlagChosen);
      const int parcelRow = m_grid->InsertRow(
          {chosen ? CLoadStr(text::ParcelsChosen) : CLoadStr(text::ParcelsNotChosen), parcel->getName()});
      m_grid->SetItemData(parcelRow, -1, reinterpret_cast<std::intptr_t>(static_cast<lx::Object*>(parcel)));
      m_grid->SetItemIconOnly(parcelRow, 0, chosen ? icon::ParcelChosen.id : icon::ParcelNotChosen.id);
      m_grid->SetItemIcon(parcelRow, 1, icon::Parcel.id);
      shade(parcelRow);
    }
  }
  // One group of one parcel: that parcel is the one to act on.
  if (m_groups.GetCount() == 1 && m_groups.begin()->value && m_groups.begin()->value->GetParcels()->GetCount() == 1)
    m_current = m_groups.begin()->value->GetParcels()->begin()->value.get();
}

void CParcelsDlg::OnGridClick(int row, int column) {
  if (row < 1 || row > m_grid->GetRowCount() || (column != 0 && column != 1)) return;
  auto* element = reinterpret_cast<lx::Object*>(m_grid->GetItemData(row, -1));
  if (!element) return;
  m_current = nullptr;
  auto* group = element->kind() == lx::ElementKind::Parcels ? static_cast<lx::ParcelsQV*>(element) : nullptr;
  auto* parcel = element->kind() == lx::ElementKind::Parcel ? static_cast<lx::ParcelQV*>(element) : nullptr;
  if (column == 1) {
    if (group) {
      if (!m_expanded.erase(group)) m_expanded.insert(group);
      KeepOpenGroups();
      FillGrid();
    } else if (parcel) {
      m_current = parcel;
    }
    UpdateButtons();
    return;
  }
  if (parcel) {
    m_chosen = m_chosen == parcel ? nullptr : parcel;
  } else if (group) {
    if (group->isVisible())
      group->resetVisible();
    else
      group->setVisible();
    m_host.GroupShown(*group);
  }
  FillGrid();
  UpdateButtons();
  if (m_host.MachineType() == kRedrawingMachine) m_host.RedrawMap();
}

void CParcelsDlg::KeepOpenGroups() {
  QStringList names;
  for (const auto& entry : m_groups)
    if (entry.value && IsExpanded(entry.value.get())) names << entry.value->getName();
  m_host.KeepOpenGroups(names);
}

void CParcelsDlg::UpdateButtons() {
  if (OkButton()) OkButton()->setEnabled(m_current != nullptr);
  if (ExtraButton()) ExtraButton()->setEnabled(m_current != nullptr && m_host.CanStakeParcel());
}

void CParcelsDlg::OnOK() {
  if (!m_current) return;
  const lx::CoordGeomQV* boundary = m_current->getCoordGeom();
  // A parcel read without a boundary has nothing to store.
  if (!boundary) return;
  const bool asFigure = m_host.AskYesNo(CLoadStr(text::StoreParcelTitle), CLoadStr(text::StoreParcelQuestion));
  m_host.StoreBoundary(*boundary, !asFigure);
}

void CParcelsDlg::OnExtra() {
  if (m_current && m_host.CanStakeParcel()) m_host.StakeParcel(*m_current);
}

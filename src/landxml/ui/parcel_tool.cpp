#include "landxml/ui/parcel_tool.h"

#include "landxml/ui/texts.h"
#include "map/view.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
/// The colour index of a highlighted boundary.
constexpr int kHighlightColour = 5;
/// The widest the bar grows, in design pixels.
constexpr int kMaxWidth = 400;
}  // namespace

CParcelTool::CParcelTool(QLMView& view, IParcelToolHost& host, QWidget* parent)
    : CKWToolbar(parent), m_view(view), m_host(host) {
  setObjectName(QStringLiteral("CParcelTool"));
  SetHelpTopic(QStringLiteral("Parcel_Tool.htm"));
  // The bar's contents grow no wider than kMaxWidth: text above, the four buttons in one row below it.
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);
  auto* content = new QWidget(this);
  content->setMaximumWidth(CHiDpi::Program().ScaleX(kMaxWidth));
  outer->addWidget(content, 1);
  outer->addStretch(0);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  m_text = new QLabel(content);
  m_text->setObjectName(QStringLiteral("parcelText"));
  m_text->setWordWrap(true);
  column->addWidget(m_text);
  auto* row = new QHBoxLayout;
  row->setSpacing(1);
  column->addLayout(row);
  const struct {
    int id;
    int icon;
    Text caption;
  } buttons[] = {{kList, icon::List.id, text::ParcelToolList},
                 {kBack, icon::Back.id, text::ParcelToolBack},
                 {kStore, icon::Store.id, text::ParcelToolStore},
                 {kClose, icon::Cancel.id, text::ParcelToolClose}};
  for (const auto& b : buttons) {
    auto* button = new CBtn(content);
    button->Initialize(b.id, b.icon, CLoadStr(b.caption), CBtn::Align::IconBeside, 16);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(button, &CBtn::Command, this, &CParcelTool::OnCommand);
    m_buttons[b.id] = button;
  }
  for (int id : {kBack, kStore, kList, kClose}) row->addWidget(m_buttons[id], 1);
  m_buttons[kStore]->setToolTip(CLoadStr(text::ParcelToolStoreTip));
}

CBtn* CParcelTool::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

QString CParcelTool::Caption() const { return m_text->text(); }

void CParcelTool::SetParcel(lx::ParcelQV* parcel) {
  m_parcel = parcel;
  QString caption;
  if (parcel) {
    caption = CLoadStr(text::ParcelToolParcel) + parcel->getDesc();
    if (parcel->hasValue_Owner() && !parcel->getOwner().isEmpty())
      caption += CLoadStr(text::ParcelToolOwner) + parcel->getOwner();
  }
  m_text->setText(caption);
  m_buttons[kStore]->setEnabled(parcel && parcel->getCoordGeom());
  HighlightBoundary();
}

void CParcelTool::HighlightBoundary() {
  QLMModel& model = m_view.Model();
  scene::Scene& s = model.GetScene();
  if (s.OpenByKey(model.SceneSegment()) == scene::kFailed) return;
  s.OpenSubsegment(QStringLiteral("workarea"));
  s.OpenSubsegment(QStringLiteral("stakeline"));
  s.Flush(s.Current(), scene::Filter::Parse(QStringLiteral("everything")));
  // A parcel read without a boundary has nothing to highlight.
  if (const lx::CoordGeomQV* boundary = m_parcel ? m_parcel->getCoordGeom() : nullptr) {
    s.SetColourByIndex(QStringLiteral("geometry"), kHighlightColour);
    boundary->DrawGeometry(model, m_host.ViewResolution());
  }
  s.Close();
  s.Close();
  s.Close();
  m_view.Update(0);
}

void CParcelTool::ClearHighlight() {
  m_parcel = nullptr;
  HighlightBoundary();
}

void CParcelTool::OnCommand(int id) {
  switch (id) {
    case kStore: {
      const lx::CoordGeomQV* boundary = m_parcel ? m_parcel->getCoordGeom() : nullptr;
      if (!boundary) return;
      const bool asFigure =
          m_host.AskYesNo(CLoadStr(text::ParcelToolStoreTitle), CLoadStr(text::ParcelToolStoreQuestion));
      m_host.StoreBoundary(*boundary, !asFigure);
      break;
    }
    case kBack:
    case kClose:
      ClearHighlight();
      m_host.HideParcelTool();
      break;
    case kList:
      m_host.PostCommand(kParcelsListCommand);
      ClearHighlight();
      m_host.HideParcelTool();
      break;
    default:
      break;
  }
}

#include "linework/ui/figure_list_dialog.h"

#include "landxml/point_texts.h"
#include "linework/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "ui/edit.h"
#include "ui/form.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

/// Keeps a command button's caption readable at a quarter of a narrow screen: a caption too wide for one
/// line is broken at the space nearest its middle, and the whole caption stays the button's tip.
class CaptionFitter : public QObject {
 public:
  CaptionFitter(CBtn* button, QString caption) : QObject(button), m_button(button), m_caption(std::move(caption)) {
    button->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_button && event->type() == QEvent::Resize) Fit();
    return false;
  }

 private:
  void Fit() {
    const QFontMetrics metrics(m_button->font());
    const int room = m_button->width() - CHiDpi::Program().ScaleX(6);
    QString shown = m_caption;
    if (metrics.horizontalAdvance(m_caption) > room) {
      int best = -1;
      for (int at = m_caption.indexOf(u' '); at >= 0; at = m_caption.indexOf(u' ', at + 1))
        if (best < 0 || std::abs(at - m_caption.size() / 2) < std::abs(best - m_caption.size() / 2)) best = at;
      if (best > 0) shown = m_caption.left(best) + u'\n' + m_caption.mid(best + 1);
    }
    if (m_button->text() != shown) m_button->SetCaption(shown);
    m_button->setToolTip(shown == m_caption ? QString() : m_caption);
  }

  CBtn* m_button;
  QString m_caption;
};

CBtn* CommandButton(QWidget* parent, int id, const Text& caption) {
  auto* button = new CBtn(parent);
  button->Initialize(id, 0, CLoadStr(caption));
  return button;
}

QString FigureCodeColumn(const linear_info* figure) {
  const FEATURE_CONTROL* feature = figure->feature;
  QString label = !feature ? CLoadStr(text::NoCode) : (feature->code.isEmpty() ? feature->descText : feature->code);
  if (figure->codeText != label) label += u' ' + figure->codeText;
  return label;
}

}  // namespace

// The new-figure dialog.

CDlgNewFig::CDlgNewFig(CFigures& figures, IFigureDialogsHost& host, QWidget* parent)
    : CKWDialog(parent), m_figures(figures), m_host(host) {
  setObjectName(QStringLiteral("CDlgNewFig"));
  SetTitle(CLoadStr(text::NewFigureTitle));
  SetHelpTopic(QStringLiteral("New_Figure.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  CForm* form = AddForm();
  m_codeButton = CommandButton(form, 1720, text::NewFigureCode);
  form->AddRow(CLoadStr(text::NewFigureCode), m_codeButton);
  m_nameField = form->AddText(text::NewFigureName, kFigureCodeTextLength + 1);
  m_label = form->AddNote(QString());
  connect(m_codeButton, &CBtn::Command, this, &CDlgNewFig::OnCode);
  connect(m_nameField, &CEditEx::Committed, this, [this] {
    ReadControls();
    FillControls();
  });
}

void CDlgNewFig::OnInitDialog() {
  linear_info* active = m_figures.GetActiveFigure();
  if (active && active->feature) {
    m_code = active->feature->code;
    m_codeNumber = m_figures.GetNextCodeNumber(active->feature);
  } else {
    m_code = m_host.TopoDescription();
  }
  FillControls();
}

void CDlgNewFig::FillControls() {
  m_label->setText(QSprintf(QStringLiteral("%s:%d"), m_code, m_codeNumber));
  if (m_code.isEmpty() || m_code == QLatin1String(" ")) m_code = CLoadStr(text::NoDescription);
  m_codeButton->SetCaption(m_code);
  m_nameField->SetText(m_name.left(kFigureCodeTextLength + 1));
}

void CDlgNewFig::ReadControls() { m_name = m_nameField->text().left(kFigureCodeTextLength + 1); }

void CDlgNewFig::OnCode() {
  ReadControls();
  QString code;
  if (!m_host.PickFeatureCode(code)) return;
  m_code = code;
  m_codeNumber = m_figures.GetNextCodeNumber(m_figures.Features().FindFeatureNotDefault(code));
  FillControls();
}

void CDlgNewFig::OnOK() {
  ReadControls();
  CKWDialog::OnOK();
}

// The figure list.

CFigureListDlg::CFigureListDlg(CFigures& figures, IFigureDialogsHost& host, bool showAll, QWidget* parent)
    : CKWDialog(parent), m_figures(figures), m_host(host), m_showAll(showAll ? 1 : 0) {
  setObjectName(QStringLiteral("CFigureListDlg"));
  SetTitle(CLoadStr(text::FigureListTitle));
  SetHelpTopic(QStringLiteral("Figure_List.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 3, 1, 1);
  layout->setSpacing(2);
  auto* row = new QHBoxLayout;
  row->setSpacing(1);
  CBtn* newButton = CommandButton(Body(), kNew, text::FigureListNew);
  CBtn* closeButton = CommandButton(Body(), kClose, text::FigureListClose);
  m_openOnly = CommandButton(Body(), kOpenOnly, text::FigureListOpenOnly);
  m_openOnly->setCheckable(true);
  m_openOnly->SetCheck(m_showAll == 0);
  CBtn* endButton = CommandButton(Body(), kEndReopen, text::FigureListEndReopen);
  CBtn* deleteButton = CommandButton(Body(), kDelete, text::FigureListDelete);
  // Open only and end or reopen take a quarter each, new and close a sixth, delete the rest.
  row->addWidget(m_openOnly, 6);
  row->addWidget(endButton, 6);
  row->addWidget(newButton, 4);
  row->addWidget(closeButton, 4);
  row->addWidget(deleteButton, 4);
  layout->addLayout(row);
  m_grid = new CGridCtrl(Body());
  m_grid->SetListMode(true);
  layout->addWidget(m_grid, 1);
  for (CBtn* b : {newButton, closeButton, m_openOnly, endButton, deleteButton}) {
    connect(b, &CBtn::Command, this, &CFigureListDlg::OnCommand);
    new CaptionFitter(b, b->text());
  }
  askNewFigure = [this](QString& code, QString& name) {
    CDlgNewFig dialog(m_figures, m_host, this);
    if (dialog.DoModal() != IdOk) return false;
    code = dialog.Code();
    name = dialog.Name();
    return true;
  };
}

void CFigureListDlg::OnInitDialog() { FillList(true); }

void CFigureListDlg::FillList(bool highlightActive) {
  m_grid->DeleteAllRows();
  m_grid->SetColumns({CLoadStr(text::FigureListNumber), CLoadStr(text::FigureListOpen), CLoadStr(text::FigureListCode),
                      CLoadStr(text::FigureListPoints), CLoadStr(text::FigureListClosed)});
  // Rows go by their number as text (1, 10, 2), as the list has always sorted them.
  std::vector<linear_info*> shown;
  for (linear_info* f = m_figures.GetFirstFigure(); f; f = m_figures.GetNextFigure(f))
    if (m_showAll || !f->finished) shown.push_back(f);
  std::stable_sort(shown.begin(), shown.end(), [](const linear_info* a, const linear_info* b) {
    return QString::number(a->codeNumber) < QString::number(b->codeNumber);
  });
  for (linear_info* f : shown) {
    const int row =
        m_grid->InsertRow({QString::number(f->codeNumber), CLoadStr(f->finished ? text::No : text::Yes),
                           FigureCodeColumn(f), QSprintf(QStringLiteral("%4d"), CFigures::GetVertexCount(f)),
                           CLoadStr(f->closed == 1 ? text::Yes : text::No)});
    m_grid->SetItemData(row, 0, f->id);
  }
  const linear_info* active = m_figures.GetActiveFigure();
  if (highlightActive && active)
    for (int row = 0; row < m_grid->GetRowCount(); ++row)
      if (m_grid->GetItemData(row, 0) == active->id) m_grid->SetSelectedRow(row);
  m_grid->AutoSizeColumns();
}

linear_info* CFigureListDlg::Chosen() const {
  const int row = m_grid->GetSelectedRow();
  if (row < 0) return nullptr;
  return m_figures.FindFigure(static_cast<int>(m_grid->GetItemData(row, 0)));
}

void CFigureListDlg::OnCommand(int id) {
  if (id == kOpenOnly) {
    m_showAll = m_openOnly->GetCheck() ? 0 : 1;
    FillList(false);
    return;
  }
  if (id == kNew) {
    QString code, name;
    if (!askNewFigure || !askNewFigure(code, name)) return;
    const int figureId = m_figures.NewFigureId(m_host.CurrentFigureId());
    if (figureId == 0) return;
    auto made = CFigures::NewFigure();
    made->id = figureId;
    made->feature = m_figures.Features().FindFeature(code);
    made->codeText = name;
    made->codeNumber = m_figures.GetNextCodeNumber(made->feature);
    linear_info* f = m_figures.InsertFigure(std::move(made), true);
    m_figures.MakeActive(f);
    FillList(true);
    return;
  }
  linear_info* figure = Chosen();
  if (!figure) return;
  const bool active = figure == m_figures.GetActiveFigure();
  switch (id) {
    case kClose:
      m_figures.CloseFigure(figure);
      // A figure too short to close has said so and stays as it was.
      if (figure->closed) {
        m_figures.SetFigureOpen(figure, false);
        if (active) m_host.SwitchLineworkOff();
      }
      m_host.UpdateMap();
      FillList(false);
      break;
    case kEndReopen:
      m_figures.SetFigureOpen(figure, figure->finished != 0);
      FillList(false);
      if (active) m_host.SwitchLineworkOff();
      break;
    case kDelete:
      if (segment_pnt* v = m_host.LineCommandVertex(); v && v->figure == figure) m_host.ClearLineCommandVertex();
      m_figures.DeleteFigureAsk(figure);
      FillList(false);
      break;
    default:
      break;
  }
}

void CFigureListDlg::OnOK() {
  m_result = Chosen();
  CKWDialog::OnOK();
}

bool PickFigure(CFigures& figures, IFigureDialogsHost& host, linear_info*& figure, bool showAll, QWidget* parent) {
  CFigureListDlg dialog(figures, host, showAll, parent);
  if (dialog.DoModal() != IdOk || !dialog.Result()) return false;
  figure = dialog.Result();
  return true;
}

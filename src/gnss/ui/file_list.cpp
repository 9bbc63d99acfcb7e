#include "gnss/ui/file_list.h"

#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "ui/prompt.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace {

constexpr int kIconOk = 594, kIconOkDisabled = 628;
constexpr int kNameWidth = 115, kDateWidth = 100;

/// A receiver that gives no date sets the file's time to the start of GPS time.
bool HasDate(const QDateTime& time) { return time.isValid() && time.date().year() > 1980; }

}  // namespace

CGPSDlgLogView::CGPSDlgLogView(G2& manager, QWidget* parent) : CKWDialog(parent), m_manager(manager) {
  SetButtonMode(ButtonMode::ThreeEqual);
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(2, 2, 2, 2);
  m_grid = new CGridCtrl;
  m_grid->setAccessibleName(CLoadStr(text::FileListTitle));
  column->addWidget(m_grid, 1);
  SetMainGrid(m_grid);
}

void CGPSDlgLogView::OnInitDialog() {
  SetTitle(CLoadStr(text::FileListTitle));
  SetOkButton(CLoadStr(text::FileListDelete), 0);
  SetExtraButton(QStringLiteral("Delete All"), 0);
  SetCancelButton(GetAltRightCaption());
  SetHelpTopic(QStringLiteral("GPS_Receiver_Files.htm"));
  UpdateButtons();
  const structG2Model& model = m_manager.Config().m_Model;
  if (OkButton()) OkButton()->setEnabled(model.logDeleteOne != 0);
  if (ExtraButton()) ExtraButton()->setEnabled(model.logDeleteAll != 0);
  m_grid->SetColumns({CLoadStr(text::FileListName), CLoadStr(text::FileListSize), CLoadStr(text::FileListDate),
                      CLoadStr(text::FileListTime)});
  m_grid->SetColumnWidth(0, kNameWidth);
  m_grid->SetColumnWidth(2, kDateWidth);
  m_grid->SetListMode(true);
  Fill();
}

bool CGPSDlgLogView::Fill() {
  G2Base* driver = m_manager.Driver();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int listed = driver ? driver->ListFiles(nullptr) : 0;
  QApplication::restoreOverrideCursor();
  if (listed == 0) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(CLoadStr(text::FileListNotRead), {}, nullptr, kIconOk, kIconOkDisabled);
    EndDialog(IdOk);
    return false;
  }
  G2Data data;
  m_manager.GetLatestData(data);
  m_grid->DeleteAllRows();
  for (const G2DataFile& file : data.files.Items()) {
    const bool dated = HasDate(file.time);
    const QDate date = file.time.date();
    const QTime time = file.time.time();
    QString day;
    if (dated) {
      day = QLocale().toString(date, QLocale::ShortFormat);
      if (day.isEmpty()) day = QSprintf("%4d-%02d-%02d", date.year(), date.month(), date.day());
    }
    m_grid->InsertRow({file.name, file.sizeKB == -1 ? QString() : QSprintf(text::FileListSizeValue, file.sizeKB), day,
                       dated ? QSprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second()) : QString()});
  }
  update();
  return true;
}

void CGPSDlgLogView::OnOK() {
  const int row = m_grid->GetSelectedRow();
  CPrompt prompt(GetTitle(), 4, this);
  if (row < 1) {
    prompt.ShowMessage(CLoadStr(text::FileListOneRow), {}, nullptr, kIconOk, kIconOkDisabled);
    return;
  }
  const QString name = m_grid->GetItemText(row, 0);
  if (prompt.AskYesNo(QSprintf(text::FileListDeleteOne, name), true) != 1) return;
  G2Base* driver = m_manager.Driver();
  if (driver && driver->DeleteFiles(name.toLatin1(), row - 1) == 1) Fill();
}

void CGPSDlgLogView::OnExtra() {
  CPrompt prompt(GetTitle(), 4, this);
  if (m_manager.Config().m_Profile.RawLoggingActive != 0) {
    prompt.ShowMessage(CLoadStr(text::FileListLogging), {}, nullptr, kIconOk, kIconOkDisabled);
    return;
  }
  if (prompt.AskYesNo(CLoadStr(text::FileListDeleteAll), false) != 1) return;
  G2Base* driver = m_manager.Driver();
  if (driver && driver->DeleteFiles("*", -1) == 1) Fill();
}

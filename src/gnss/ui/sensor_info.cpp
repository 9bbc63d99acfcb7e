#include "gnss/ui/sensor_info.h"

#include "gnss/core/receiver_models.h"
#include "gnss/ui/texts.h"
#include "platform/base/clock.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

CGPSDlgInfo::CGPSDlgInfo(ISensorInfoSource& source, QWidget* parent) : CKWDialog(parent), m_source(source) {
  SetButtonMode(ButtonMode::OkOnly);
  m_grid = new CGridCtrl;
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(m_grid);
  m_wait = new QTimer(this);
  m_wait->setSingleShot(true);
  connect(m_wait, &QTimer::timeout, this, &CGPSDlgInfo::Fill);
}

CGPSDlgInfo::~CGPSDlgInfo() { EndWaitCursor(); }

void CGPSDlgInfo::OnInitDialog() {
  SetTitle(CLoadStr(text::SensorInfoTitle));
  SetHelpTopic(QStringLiteral("GPS_Sensor_Information.htm"));
  SetOkButton(GetDefaultOkText(), 594, 628);
  UpdateButtons();
  m_grid->SetColumns({QString(), QString()});
  m_grid->horizontalHeader()->hide();  // label and value: no header row
  m_grid->SetListMode(false);
  m_grid->setColumnWidth(0, CHiDpi::Program().ScaleX(120));
  // The values take the rest of the row: the whole of a short answer shows without scrolling sideways.
  m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

  // The receiver answers in the background; the screen keeps painting while the dialog waits for it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_waitCursor = true;
  m_source.QueryReceiverInfo();
  m_wait->start(static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::ToReal(std::chrono::milliseconds(kAnswerWaitMs)))
          .count()));
}

void CGPSDlgInfo::EndWaitCursor() {
  if (!m_waitCursor) return;
  m_waitCursor = false;
  QApplication::restoreOverrideCursor();
}

void CGPSDlgInfo::SetValue(int row, const QString& text) {
  if (m_grid->GetItemText(row, 1) != text) m_grid->SetItemText(row, 1, text);
}

void CGPSDlgInfo::Fill() {
  m_wait->stop();
  EndWaitCursor();
  if (!m_source.GetLatestData(m_data) || m_data.valid != 1) return;
  const structG2Model& model = m_source.Model();
  const G2DataHardware& hardware = m_data.hardware;
  int row = 0;
  if (m_firstFill) m_grid->InsertRow({CLoadStr(text::SensorModel), QString()});
  SetValue(++row, model.name);

  const auto group = [&](const auto& labels, const auto& texts, int firstLabel) {
    for (std::size_t index = 0; index < texts.size(); ++index) {
      const QString& label = labels[firstLabel + index];
      if (label.isEmpty()) continue;
      if (m_firstFill) m_grid->InsertRow({label, QString()});
      SetValue(++row, texts[index]);
    }
  };
  // The model's 25 information labels name the ten identity texts, then the fifteen option texts.
  group(model.infoLabels, hardware.identityTexts, 0);
  group(model.powerLabels, hardware.powerTexts, 0);
  group(model.infoLabels, hardware.optionTexts, static_cast<int>(hardware.identityTexts.size()));
  m_firstFill = false;
}

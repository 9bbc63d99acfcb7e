#include "data/ui/coordinate_export_dialog.h"

#include "data/coordinate_export.h"
#include "data/point_store.h"
#include "data/ui/coordinate_file_progress.h"
#include "data/ui/texts.h"
#include "platform/base/format.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "ui/form.h"
#include "ui/prompt.h"

#include <QFileInfo>

namespace {
constexpr int kRangeFieldMode = 256;
}  // namespace

CDlgExportXYZ::CDlgExportXYZ(CSvPnts& store, const CSurveyUtility& units, CTDSRaw* raw, QWidget* parent)
    : CKWDialog(parent), m_store(store), m_units(units), m_raw(raw) {
  SetTitle(CLoadStr(text::ExportTitle));
  SetOkButton(CLoadStr(text::ExportCaption));
  SetHelpTopic(QStringLiteral("ascii_coordinate_file_export.htm"));
  CForm* form = AddForm();
  m_range = form->AddText(text::PointsLabel, kMaxRangeLength);
  m_precision = new CComboEx(form);
  form->AddRow(CLoadStr(text::DecimalsLabel), m_precision);
  m_format = new CComboEx(form);
  // The long format names must not widen the screen beyond a small window.
  m_format->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_format->setMinimumContentsLength(12);
  form->AddRow(CLoadStr(text::FormatLabel), m_format);
  m_delimiter = new CComboEx(form);
  form->AddRow(CLoadStr(text::DelimiterLabel), m_delimiter);
}

void CDlgExportXYZ::OnInitDialog() {
  m_range->Init(kRangeFieldMode, this);
  m_range->SetText(CLoadStr(text::AllPoints));
  m_precision->clear();
  for (int decimals = 0; decimals <= 6; ++decimals) m_precision->AddItem(QString::number(decimals), decimals);
  m_precision->SelectByData(m_decimals, true);
  m_format->clear();
  const Text* names[] = {&text::ExportFormatLongHeader,       &text::ExportFormatLong,
                         &text::ExportFormatShortHeader,      &text::ExportFormatShort,
                         &text::ExportFormatGeodeticHeader,   &text::ExportFormatGeodetic,
                         &text::ExportFormatGnssReportHeader, &text::ExportFormatGnssReport};
  for (int row = 0; row < 8; ++row) m_format->AddItem(CLoadStr(*names[row]), kFormatOrder[row]);
  m_format->SelectByData(m_formatCode, true);
  m_delimiter->clear();
  m_delimiter->AddItem(CLoadStr(text::ExportDelimiterComma), 0);
  m_delimiter->AddItem(CLoadStr(text::ExportDelimiterBlank), 1);
  m_delimiter->setCurrentIndex(0);
}

void CDlgExportXYZ::OnOK() {
  if (!CommitFocusedField()) return;
  if (m_format->currentIndex() >= 0) m_formatCode = static_cast<int>(m_format->GetSelectedData());
  if (m_precision->currentIndex() >= 0) m_decimals = static_cast<int>(m_precision->GetSelectedData());
  const QString delimiter = m_delimiter->currentIndex() >= 0 && m_delimiter->GetSelectedData() == 1
                                ? QStringLiteral(" ")
                                : QStringLiteral(",");
  const QString range = m_range->text().left(kMaxRangeLength);

  CFileBrowse browse;
  browse.SetTitle(GetTitle());
  browse.SetFlags(kBrowseSave | kBrowseReplace);
  browse.SetFolder(m_startFolder);
  if (!m_path.isEmpty()) browse.SetFileName(QFileInfo(m_path).fileName());
  browse.SetFilter(QStringLiteral("*.txt"), QStringLiteral("Text Files (*.txt)|*.txt||"));
  if (browse.DoModal() != IdOk) return;
  QString path = browse.GetPathName();
  if (browse.GetFileExt().isEmpty()) path += QStringLiteral(".txt");
  m_path = path;

  CUserPrompt prompt;
  CExportXYZ writer(m_store, m_units, m_raw, &prompt);
  int count = 0;
  ExportOutcome outcome = ExportOutcome::Failed;
  {
    CoordinateFileProgress progress(GetTitle(), this);
    outcome = writer.Export(path, range, m_formatCode, delimiter, m_decimals, &progress, &count);
  }
  // The writer has told its failure; a cancel leaves the dialog open as it was.
  if (outcome != ExportOutcome::Written) return;
  m_written = count;
  CPrompt(GetTitle(), 4).ShowMessage(QSprintf(text::ExportSummary, count));
  EndDialog(IdOk);
}

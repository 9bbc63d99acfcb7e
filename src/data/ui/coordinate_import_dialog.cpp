#include "data/ui/coordinate_import_dialog.h"

#include "data/ui/coordinate_file_progress.h"
#include "data/ui/texts.h"
#include "landxml/point_table.h"
#include "platform/base/format.h"
#include "platform/survey/pnt.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "ui/form.h"
#include "ui/prompt.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace {
constexpr int kFileFieldMode = 256;
constexpr int kBrowseCommand = 1384;
}  // namespace

CDlgImportXYZ::CDlgImportXYZ(CSvPnts& store, const CSurveyUtility& units, CTDSRaw* raw, CGPSPosition* position,
                             QWidget* parent)
    : CKWDialog(parent), m_store(store), m_units(units), m_raw(raw), m_position(position) {
  SetTitle(CLoadStr(text::ImportTitle));
  SetOkButton(CLoadStr(text::ImportCaption));
  SetHelpTopic(QStringLiteral("ascii_coordinate_file_import.htm"));
  CForm* form = AddForm();
  auto* fileRow = new QWidget(form);
  auto* fileLayout = new QHBoxLayout(fileRow);
  fileLayout->setContentsMargins(0, 0, 0, 0);
  m_file = new CEditEx(fileRow);
  m_file->setAccessibleName(CLoadStr(text::FileLabel));
  // A long path scrolls inside the field; the browse button stays in view.
  m_file->setSizePolicy(QSizePolicy::Ignored, m_file->sizePolicy().verticalPolicy());
  m_browse = new CBtn(fileRow);
  m_browse->Initialize(kBrowseCommand, icon::Folder.id, QString(), CBtn::Align::Centred, 24);
  m_browse->setToolTip(CLoadStr(text::BrowseTip));
  fileLayout->addWidget(m_file, 1);
  fileLayout->addWidget(m_browse);
  form->AddRow(CLoadStr(text::FileLabel), fileRow);
  m_format = new CComboEx(form);
  // The long format names must not widen the screen beyond a small window.
  m_format->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_format->setMinimumContentsLength(12);
  form->AddRow(CLoadStr(text::FormatLabel), m_format);
  m_delimiter = new CComboEx(form);
  form->AddRow(CLoadStr(text::DelimiterLabel), m_delimiter);
  m_role = new CComboEx(form);
  form->AddRow(CLoadStr(text::ImportRoleLabel), m_role);
  m_overwrite = form->AddCheck(text::OverwriteLabel);
  m_writeRaw = form->AddCheck(text::WriteRawLabel);
  connect(m_browse, &CBtn::Command, this, &CDlgImportXYZ::OnBrowse);
}

void CDlgImportXYZ::OnInitDialog() {
  m_format->clear();
  const Text* formats[] = {&text::ImportFormatLongHeader, &text::ImportFormatLong, &text::ImportFormatShortHeader,
                           &text::ImportFormatShort};
  for (int index = 0; index < 4; ++index) m_format->AddItem(CLoadStr(*formats[index]), index);
  m_format->setCurrentIndex(static_cast<int>(CoordinateImportFormat::Short));
  m_delimiter->clear();
  m_delimiter->AddItem(CLoadStr(text::ImportDelimiterComma), 0);
  m_delimiter->AddItem(CLoadStr(text::ImportDelimiterBlank), 1);
  m_delimiter->setCurrentIndex(0);
  m_role->clear();
  for (int role : kRoleOrder) m_role->AddItem(lx::RoleName(role), role);
  m_role->SelectByData(static_cast<int>(PointRole::ToStake), true);
  m_overwrite->setChecked(false);
  m_writeRaw->setChecked(true);
  m_file->Init(kFileFieldMode, this);
  m_file->setReadOnly(true);
  m_file->setEnabled(false);
  m_file->SetText(m_path);
  if (OkButton()) OkButton()->setEnabled(!m_path.isEmpty());
}

void CDlgImportXYZ::SetFilePath(const QString& path) {
  m_path = path;
  if (m_file) {
    m_file->SetText(path);
    m_file->setCursorPosition(static_cast<int>(path.size()));
  }
  if (OkButton()) OkButton()->setEnabled(!path.isEmpty());
}

void CDlgImportXYZ::OnBrowse() {
  CFileBrowse browse;
  browse.SetTitle(GetTitle());
  browse.SetFlags(kBrowseOpen | kBrowseView);
  browse.SetFilter(QStringLiteral("*.*,*.txt,*.asc,*.csv,*.xyz"),
                   QStringLiteral("All Files(*.*)|*.*| Text Files(*.txt)|*.txt| Text Files(*.asc)|*.asc| Text "
                                  "Files(*.csv)|*.csv| Text Files(*.xyz)|*.xyz||"));
  browse.SetFolder(m_startFolder);
  if (browse.DoModal() != IdOk) return;
  m_startFolder = browse.GetFolderPath();
  SetFilePath(browse.GetPathName());
}

void CDlgImportXYZ::OnOK() {
  if (m_path.isEmpty()) return;
  CoordinateImportOptions options;
  options.path = m_path;
  options.format = static_cast<CoordinateImportFormat>(std::clamp(m_format->currentIndex(), 0, 3));
  options.delimiter = m_delimiter->currentIndex() == 1 ? QLatin1Char(' ') : QLatin1Char(',');
  options.role =
      m_role->currentIndex() >= 0 ? static_cast<int>(m_role->GetSelectedData()) : static_cast<int>(PointRole::ToStake);
  options.overwrite = m_overwrite->isChecked();
  options.writeRaw = m_writeRaw->isChecked();
  options.title = GetTitle();

  CUserPrompt prompt;
  CCoordinateImport importer(m_store, m_units, m_raw, m_position, &prompt);
  CoordinateImportResult result;
  {
    CoordinateFileProgress progress(GetTitle(), this);
    result = importer.Import(options, &progress);
  }
  // A file that could not be read has been named to the user; another may be chosen. So has a raw file that
  // refused the import's records before any point went in.
  if (!result.opened || (result.failed && result.stored == 0)) return;
  m_stored = result.stored;
  if (m_nextName && !result.nextName.isEmpty()) m_nextName(result.nextName);
  CPrompt(GetTitle(), 4).ShowMessage(QSprintf(text::ImportSummary, result.stored));
  EndDialog(IdOk);
}

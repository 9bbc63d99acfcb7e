#include "map/ui/dxf_export_dialog.h"

#include "map/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/widgets/icons.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/texts.h"

#include <QCheckBox>
#include <QLabel>

QString DxfTextHeightNumber(const QString& typed) {
  const auto inNumber = [](QChar c) { return c.isDigit() || c == u'.' || c == u'+' || c == u'-'; };
  qsizetype first = 0;
  while (first < typed.size() && !inNumber(typed[first])) ++first;
  qsizetype end = first;
  while (end < typed.size() && inNumber(typed[end])) ++end;
  // What follows the number is its unit or nothing: digits after a comma, an exponent's letter or a blank
  // belong to a number that does not read.
  for (qsizetype k = end; k < typed.size(); ++k)
    if (typed[k].isDigit()) return {};
  return typed.mid(first, end - first);
}

std::optional<double> DxfTextHeightOf(const QString& typed) {
  const std::optional<double> height = ReadDouble(DxfTextHeightNumber(typed));
  if (!height || !(*height > 0)) return std::nullopt;
  return height;
}

CDlgExportDXF::CDlgExportDXF(DxfExportOptions& settings, QLMDxf& writer, const IDxfExportSource& source,
                             std::function<void()> saveSettings, QWidget* parent)
    : CKWDialog(parent),
      m_settings(settings),
      m_writer(writer),
      m_source(source),
      m_saveSettings(std::move(saveSettings)) {
  SetTitle(CLoadStr(text::DxfExportTitle));
  SetHelpTopic("dxf_export.htm");
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::DxfExportOk), icon::Ok.id, icon::OkDisabled.id);
  CForm* form = AddForm();
  m_boxes[kPoints] = form->AddCheck(text::DxfExportPoints);
  m_boxes[kNames] = form->AddCheck(text::DxfExportNames);
  m_fields[kNameLayer] = form->AddText(text::DxfExportLayer, 50);
  m_boxes[kElevations] = form->AddCheck(text::DxfExportElevations);
  m_fields[kElevationLayer] = form->AddText(text::DxfExportLayer, 50);
  m_boxes[kDescriptions] = form->AddCheck(text::DxfExportDescriptions);
  m_fields[kDescriptionLayer] = form->AddText(text::DxfExportLayer, 50);
  m_boxes[kNotes] = form->AddCheck(text::DxfExportNotes);
  m_fields[kNoteLayer] = form->AddText(text::DxfExportLayer, 50);
  m_fields[kTextHeight] = form->AddText(text::DxfExportTextHeight, 20);
  m_heightRow = form->LabelFor(m_fields[kTextHeight]);
  m_boxes[kLines] = form->AddCheck(text::DxfExportLines);
  m_boxes[kContours] = form->AddCheck(text::DxfExportContours);
  for (int i : {kPoints, kNames, kElevations, kDescriptions, kNotes})
    connect(m_boxes[i], &QCheckBox::toggled, this, &CDlgExportDXF::ApplyEnabling);
}

void CDlgExportDXF::OnInitDialog() {
  const DxfExportOptions& s = m_settings;
  const bool checks[7] = {s.points, s.lines, s.contours, s.id, s.elevation, s.description, s.note};
  for (int i = 0; i < 7; ++i) {
    const QSignalBlocker block(m_boxes[i]);
    m_boxes[i]->setChecked(checks[i]);
  }
  m_fields[kNameLayer]->SetText(s.idLayer);
  m_fields[kElevationLayer]->SetText(s.elevationLayer);
  m_fields[kDescriptionLayer]->SetText(s.descriptionLayer);
  m_fields[kNoteLayer]->SetText(s.noteLayer);
  m_fields[kTextHeight]->SetText(QSprintf("%f", s.textHeight));
  ApplyEnabling();
}

void CDlgExportDXF::ApplyEnabling() {
  const bool points = m_boxes[kPoints]->isChecked();
  const std::pair<int, int> pairs[] = {
      {kNames, kNameLayer}, {kElevations, kElevationLayer}, {kDescriptions, kDescriptionLayer}, {kNotes, kNoteLayer}};
  bool anyLabel = false;
  for (const auto& [box, field] : pairs) {
    m_boxes[box]->setEnabled(points);
    m_fields[field]->setEnabled(points && m_boxes[box]->isChecked());
    anyLabel = anyLabel || m_boxes[box]->isChecked();
  }
  m_fields[kTextHeight]->setEnabled(points && anyLabel);
  if (m_heightRow) m_heightRow->setEnabled(points && anyLabel);
}

DxfExportOptions CDlgExportDXF::FromControls() const {
  DxfExportOptions o = m_settings;
  o.points = m_boxes[kPoints]->isChecked();
  o.lines = m_boxes[kLines]->isChecked();
  o.contours = m_boxes[kContours]->isChecked();
  o.id = m_boxes[kNames]->isChecked();
  o.elevation = m_boxes[kElevations]->isChecked();
  o.description = m_boxes[kDescriptions]->isChecked();
  o.note = m_boxes[kNotes]->isChecked();
  o.idLayer = m_fields[kNameLayer]->text();
  o.elevationLayer = m_fields[kElevationLayer]->text();
  o.descriptionLayer = m_fields[kDescriptionLayer]->text();
  o.noteLayer = m_fields[kNoteLayer]->text();
  o.textHeight = DxfTextHeightOf(m_fields[kTextHeight]->text()).value_or(o.textHeight);
  return o;
}

QString CDlgExportDXF::ChooseFile() {
  if (chooseFile) return chooseFile();
  CFileBrowse browse;
  browse.SetTitle(GetTitle());
  browse.SetFlags(20);
  browse.SetFolder(m_folder);
  browse.SetFilter(QStringLiteral("*.dxf"), QStringLiteral(" AutoCAD Dxf (*.dxf)|*.dxf||"));
  if (browse.DoModal() != IdOk) return {};
  QString path = browse.GetPathName();
  if (browse.GetFileExt().isEmpty()) path += QStringLiteral(".dxf");
  return path;
}

void CDlgExportDXF::OnOK() {
  if (!CommitFocusedField()) return;
  // A text height that does not read is no height to write: the user mends it before the file is chosen.
  if (m_fields[kTextHeight]->isEnabled() && !DxfTextHeightOf(m_fields[kTextHeight]->text())) {
    CPrompt(GetTitle(), 4, this).ShowMessage(CLoadStr(text::DxfExportTextHeightInvalid));
    m_fields[kTextHeight]->setFocus();
    m_fields[kTextHeight]->selectAll();
    return;
  }
  const QString path = ChooseFile();
  if (path.isEmpty()) return;
  const DxfExportOptions chosen = FromControls();
  DxfWriteOptions options;
  options.figures = chosen.lines;
  options.points = chosen.points;
  options.idLabels = chosen.id;
  options.idLayer = chosen.idLayer;
  options.elevationLabels = chosen.elevation;
  options.elevationLayer = chosen.elevationLayer;
  options.descriptionLabels = chosen.description;
  options.descriptionLayer = chosen.descriptionLayer;
  options.noteLabels = chosen.note;
  options.noteLayer = chosen.noteLayer;
  // The labels and the point size get the height as it was read. A field not in use whose text does not read
  // gives the height kept, which the file then shares with the next export, never a part of that text.
  const QString number = DxfTextHeightNumber(m_fields[kTextHeight]->text());
  options.textHeight = DxfTextHeightOf(number) ? number : QSprintf("%f", chosen.textHeight);
  options.contours = chosen.contours;
  const bool written = m_writer.Write(path, options, m_source) == 1;
  CPrompt(GetTitle(), 4, this).ShowMessage(written ? QSprintf(text::FileSaved, path) : CLoadStr(text::DxfExportFailed));
  // The choices are kept whether or not the file was written; a file not written leaves the screen open for
  // another folder or name.
  m_settings = chosen;
  if (m_saveSettings) m_saveSettings();
  if (written) CKWDialog::OnOK();
}

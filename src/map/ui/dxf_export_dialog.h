#pragma once

/// The DXF export: what the file holds (points with labels of their names, elevations, descriptions and
/// notes on named layers, linework, contours) and the file, then the map's DXF writer. The choices are kept as
/// the program's settings after every attempt, whether or not the file was written.

#include "map/dxf.h"
#include "settings/app_settings.h"
#include "ui/dialog.h"

#include <functional>
#include <optional>

class CEditEx;
class QCheckBox;
class QLabel;

class CDlgExportDXF : public CKWDialog {
  Q_OBJECT
 public:
  /// `saveSettings` writes the program's settings file once `settings` holds the new choices.
  CDlgExportDXF(DxfExportOptions& settings, QLMDxf& writer, const IDxfExportSource& source,
                std::function<void()> saveSettings, QWidget* parent = nullptr);

  void SetFolder(const QString& path) { m_folder = path; }
  /// Chooses the file to write; the file browser unless set. Empty when cancelled.
  std::function<QString()> chooseFile;

  void OnInitDialog() override;
  void OnOK() override;
  /// Enables the label choices with the points, each layer with its label and the height with any label.
  void ApplyEnabling();

  [[nodiscard]] QCheckBox* Box(int index) const { return m_boxes[index]; }
  [[nodiscard]] CEditEx* Field(int index) const { return m_fields[index]; }

  enum BoxIndex { kPoints, kLines, kContours, kNames, kElevations, kDescriptions, kNotes };
  enum FieldIndex { kNameLayer, kElevationLayer, kDescriptionLayer, kNoteLayer, kTextHeight };

 private:
  [[nodiscard]] DxfExportOptions FromControls() const;
  QString ChooseFile();

  DxfExportOptions& m_settings;
  QLMDxf& m_writer;
  const IDxfExportSource& m_source;
  std::function<void()> m_saveSettings;
  QString m_folder;
  std::array<QCheckBox*, 7> m_boxes{};
  std::array<CEditEx*, 5> m_fields{};
  QWidget* m_heightRow = nullptr;
};

/// The number in a typed text height: its one run of digits, point and signs, with a label or unit around it
/// ("h=1.25 m"); empty for a text with none, or with digits after it ("2,5", "1e3").
[[nodiscard]] QString DxfTextHeightNumber(const QString& typed);
/// That number as a height; none for a text whose number does not read as a positive number.
[[nodiscard]] std::optional<double> DxfTextHeightOf(const QString& typed);

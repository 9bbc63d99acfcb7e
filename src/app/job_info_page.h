#pragma once

/// The eight free texts about the job: crew, instrument and its serial number, temperature, pressure,
/// PPM and two notes, each at most 64 characters.

#include "ui/dialog.h"

#include "settings/project_file.h"

#include <array>

class CEditEx;

class CPageProjJob : public CKWDialog {
  Q_OBJECT
 public:
  explicit CPageProjJob(QWidget* parent = nullptr);

  /// Filled by the caller before the run, read after OK.
  std::array<QString, kJobFieldCount> values;

  [[nodiscard]] CEditEx* Field(int index) const { return m_fields[static_cast<std::size_t>(index)]; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  std::array<CEditEx*, kJobFieldCount> m_fields{};
};

/// The notes the raw file takes when the job texts change: one for each field, in field order, or none
/// when nothing changed.
[[nodiscard]] QStringList JobChangeNotes(const std::array<QString, kJobFieldCount>& before,
                                         const std::array<QString, kJobFieldCount>& after);

#include "gnss/core/log_control.h"

#include "gnss/core/texts.h"

std::vector<LogInterval> LogIntervals(const std::string& availability) {
  static const LogInterval kIntervals[] = {
      {0, text::Interval50ms, 50},   {1, text::Interval100ms, 100},  {2, text::Interval200ms, 200},
      {3, text::Interval500ms, 500}, {4, text::Interval1s, 1000},    {5, text::Interval2s, 2000},
      {6, text::Interval5s, 5000},   {7, text::Interval10s, 10000},  {8, text::Interval15s, 15000},
      {9, text::Interval30s, 30000}, {10, text::Interval60s, 60000},
  };
  std::vector<LogInterval> offered;
  for (const LogInterval& interval : kIntervals)
    if (std::size_t(interval.index) < availability.size() && availability[std::size_t(interval.index)] == '1')
      offered.push_back(interval);
  return offered;
}

LogNameCheck CheckLogName(const QString& name, int maxLength) {
  if (maxLength < 1) return {};
  if (name.isEmpty()) return {LogNameProblem::Empty};
  if (name.size() > maxLength) return {LogNameProblem::TooLong};
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    const bool allowed =
        (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    if (!allowed) return {LogNameProblem::BadCharacter, int(i)};
  }
  return {};
}

bool IsLogOfName(const QString& fileName, const QString& name) {
  const qsizetype dot = fileName.indexOf(u'.');
  return QStringView(fileName).left(dot < 0 ? fileName.size() : dot).compare(name, Qt::CaseInsensitive) == 0;
}

bool HasLogOfName(const G2DataFileList& files, const QString& name) {
  for (const G2DataFile& file : files.Items())
    if (IsLogOfName(file.name, name)) return true;
  return false;
}

bool ReportsMissingMedium(std::uint32_t model) { return model == 0x40002 || model == 0x40004; }

QString MissingMediumText(const QString& shownName, bool statusRead) {
  if (statusRead) return {};
  if (shownName.contains(u"flash")) return QStringLiteral("NO FLASH");
  if (shownName.contains(u"sd-card")) return QStringLiteral("NO SD-CARD");
  return {};
}

#include "linework/feature_list.h"

#include "platform/base/atomic_file.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr const char* kSymbolNames[kFeatureSymbolCount] = {
    "*",  "X",   "+",   ".",   "()",  "(*)",  "(.)",  "(+)", "(x)", "(())", "[]",  "[*]", "[.]", "[x]",
    "<>", "<*>", "<.>", "<+>", "/\\", "/*\\", "/.\\", "|>",  "|*>", "<|",   "<*|", "\\/", "\\*/"};

// The ".FCF" file: a first line naming the format, then one record a line, its fields separated by tabs
// and tabs, line ends and backslashes inside a field written as \t, \n and \\.
constexpr const char* kFcfMagic = "QZFCF 1";
constexpr int kFcfFields = 23;

QString Escape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u'\\')
      out += u"\\\\";
    else if (c == u'\t')
      out += u"\\t";
    else if (c == u'\n')
      out += u"\\n";
    else if (c == u'\r')
      out += u"\\r";
    else
      out += c;
  }
  return out;
}

bool Unescape(const QString& text, QString& out) {
  out.clear();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i].unicode()) {
      case u'\\':
        out += u'\\';
        break;
      case u't':
        out += u'\t';
        break;
      case u'n':
        out += u'\n';
        break;
      case u'r':
        out += u'\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

bool ReadIntField(const QString& text, int& value) {
  const std::optional<int> v = ReadInt(text);
  if (!v) return false;
  value = *v;
  return true;
}

bool ReadFloat(const QString& text, float& value) {
  const auto v = ReadDouble(text.toStdString());
  if (!v) return false;
  value = static_cast<float>(*v);
  return true;
}

}  // namespace

const char* FeatureSymbolName(int symbol) {
  if (symbol < 0 || symbol >= kFeatureSymbolCount) symbol = kFeatureSymbolFallback;
  return kSymbolNames[symbol];
}

FeatureList::FeatureList() {
  m_default.connect = u'N';
  m_default.symbol = kFeatureSymbolDefault;
  m_default.symSize = 0.5f;
  m_default.lineLayer = QStringLiteral("0");
}

FeatureList::~FeatureList() = default;

void FeatureList::Relink() {
  FEATURE_CONTROL* previous = nullptr;
  for (auto& record : m_records) {
    if (previous) previous->next = record.get();
    previous = record.get();
  }
  if (previous) previous->next = nullptr;
}

void FeatureList::Reindex() {
  m_byCode.clear();
  for (auto& record : m_records) m_byCode.insert(record->code, record.get());  // a later row wins
  m_indexStale = false;
}

FEATURE_CONTROL* FeatureList::FindFeatureNotDefault(const QString& code) {
  if (m_indexStale) Reindex();
  return m_byCode.value(code, nullptr);
}

FEATURE_CONTROL* FeatureList::FindFeature(const QString& code) {
  if (FEATURE_CONTROL* found = FindFeatureNotDefault(code)) return found;
  if (FEATURE_CONTROL* noCode = FindFeatureNotDefault(QString())) return noCode;
  return &m_default;
}

bool FeatureList::Holds(const FEATURE_CONTROL* record) const { return record && m_where.count(record) != 0; }

FEATURE_CONTROL* FeatureList::Insert(FEATURE_CONTROL* after, const FEATURE_CONTROL* record) {
  auto made = record ? std::make_unique<FEATURE_CONTROL>(*record) : std::make_unique<FEATURE_CONTROL>();
  if (!record) {
    made->symbol = kFeatureSymbolDefault;
    made->lineLayer = QStringLiteral("0");
  }
  made->code = made->code.left(kFeatureCodeLength);
  auto position = m_records.begin();
  if (after) {
    const auto found = m_where.find(after);
    if (found == m_where.end()) return nullptr;
    position = std::next(found->second);
  }
  FEATURE_CONTROL* result = made.get();
  const auto inserted = m_records.insert(position, std::move(made));
  m_where[result] = inserted;
  Relink();
  m_indexStale = true;
  return result;
}

bool FeatureList::Delete(FEATURE_CONTROL* record) {
  const auto found = m_where.find(record);
  if (found == m_where.end()) return false;
  m_records.erase(found->second);
  m_where.erase(found);
  Relink();
  m_indexStale = true;
  return true;
}

void FeatureList::Clear() {
  m_records.clear();
  m_where.clear();
  m_byCode.clear();
  m_indexStale = false;
}

void FeatureList::SetCode(FEATURE_CONTROL* record, const QString& code) {
  if (!record) return;
  record->code = code.left(kFeatureCodeLength);
  m_indexStale = true;
}

FEATURE_CONTROL* fcf_findFeat(FeatureList& list, const QString& code) { return list.FindFeature(code); }
FEATURE_CONTROL* fcf_findFeatNotDefault(FeatureList& list, const QString& code) {
  return list.FindFeatureNotDefault(code);
}
FEATURE_CONTROL* fcf_getFirstFeat(const FeatureList& list) { return list.First(); }
int fcf_numFeats(const FeatureList& list) { return list.Count(); }
FEATURE_CONTROL* fcf_insertFeat(FeatureList& list, FEATURE_CONTROL* after, const FEATURE_CONTROL* record) {
  return list.Insert(after, record);
}
FEATURE_CONTROL* fcf_delFeat(FeatureList& list, FEATURE_CONTROL* record) {
  return list.Delete(record) ? list.BuiltInDefault() : nullptr;
}
void fcf_done(FeatureList& list) { list.Clear(); }

bool IsFcfPath(const QString& path) { return QFileInfo(path).suffix().compare(u"fcf", Qt::CaseInsensitive) == 0; }

int fcf_load(FeatureList& list, const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return -1;
  }
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  if (lines.isEmpty() || lines.front().trimmed() != QLatin1String(kFcfMagic)) {
    if (error) *error = QStringLiteral("not a feature-code file");
    return -1;
  }
  std::vector<FEATURE_CONTROL> records;
  for (qsizetype n = 1; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const QStringList raw = line.split(u'\t');
    QStringList f;
    bool ok = raw.size() == kFcfFields;
    for (qsizetype i = 0; ok && i < raw.size(); ++i) {
      QString value;
      ok = Unescape(raw[i], value);
      f << value;
    }
    FEATURE_CONTROL r;
    int symColor = 0, symbol = 0, lineColor = 0, curved = 0;
    ok = ok && ReadFloat(f[4], r.fcfReal1) && ReadFloat(f[6], r.symSize) && ReadIntField(f[7], symColor) &&
         ReadIntField(f[8], symbol) && f[11].size() == 1 && ReadIntField(f[13], lineColor) &&
         ReadIntField(f[14], curved) && ReadFloat(f[16], r.fcfReal2) && ReadIntField(f[19], r.dtmFlag) &&
         ReadIntField(f[20], r.fcfFlag) && ReadIntField(f[21], r.layerVisible) && ReadIntField(f[22], r.zone);
    if (!ok) {
      if (error) *error = QSprintf(QStringLiteral("line %d is damaged"), static_cast<int>(n + 1));
      return -1;
    }
    r.number = f[0].left(kFeatureNumberLength);
    r.code = f[1].left(kFeatureCodeLength);
    r.descText = f[2].left(kFeatureDescriptionLength);
    r.fcfText1 = f[3];
    r.fcfText2 = f[5];
    r.symColor = static_cast<short>(symColor);
    r.symbol = static_cast<short>(symbol);
    r.fcfText3 = f[9];
    r.fcfText4 = f[10];
    r.connect = f[11][0];
    r.lineLayer = f[12].left(kFeatureLayerLength);
    r.lineColor = static_cast<short>(lineColor);
    r.curved = static_cast<short>(curved);
    r.fcfText5 = f[15];
    r.fcfText6 = f[17];
    r.fcfText7 = f[18];
    records.push_back(std::move(r));
  }
  list.Clear();
  FEATURE_CONTROL* after = nullptr;
  for (const auto& r : records) after = list.Insert(after, &r);
  return static_cast<int>(records.size());
}

bool fcf_writefcf(const FeatureList& list, const QString& path, QString* error) {
  QByteArray out = QByteArray(kFcfMagic) + '\n';
  for (const FEATURE_CONTROL* r = list.First(); r; r = r->next) {
    const QStringList f = {Escape(r->number),
                           Escape(r->code),
                           Escape(r->descText),
                           Escape(r->fcfText1),
                           QString::fromStdString(WriteDouble(r->fcfReal1)),
                           Escape(r->fcfText2),
                           QString::fromStdString(WriteDouble(r->symSize)),
                           QString::number(r->symColor),
                           QString::number(r->symbol),
                           Escape(r->fcfText3),
                           Escape(r->fcfText4),
                           Escape(QString(r->connect)),
                           Escape(r->lineLayer),
                           QString::number(r->lineColor),
                           QString::number(r->curved),
                           Escape(r->fcfText5),
                           QString::fromStdString(WriteDouble(r->fcfReal2)),
                           Escape(r->fcfText6),
                           Escape(r->fcfText7),
                           QString::number(r->dtmFlag),
                           QString::number(r->fcfFlag),
                           QString::number(r->layerVisible),
                           QString::number(r->zone)};
    out += f.join(u'\t').toUtf8() + '\n';
  }
  const WriteResult written = ReplaceFileAtomically(path, out);
  if (!written && error) *error = written.error;
  return written.ok;
}

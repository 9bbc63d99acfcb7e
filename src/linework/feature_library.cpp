#include "linework/feature_library.h"

#include "landxml/point_texts.h"
#include "linework/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <QFile>

namespace {

enum Column : int {
  kKey = 0,
  kDescription = 1,
  kConnect = 11,
  kLineLayer = 12,
  kColour = 14,
  kLines = 16,
  kSymbol = 20,
  kSymbolSize = 21,
  kSymbolColour = 22,
  kSurface = 23,
  kZone = 31,
};

/// The leading decimal integer or real of the text; 0 when it does not begin with one.
double LeadingNumber(const QString& text) {
  qsizetype end = 0;
  if (end < text.size() && (text[end] == u'-' || text[end] == u'+')) ++end;
  bool digits = false;
  while (end < text.size() && text[end].isDigit()) ++end, digits = true;
  if (end < text.size() && text[end] == u'.') {
    ++end;
    while (end < text.size() && text[end].isDigit()) ++end, digits = true;
  }
  if (!digits) return 0;
  return ReadDouble(text.left(end)).value_or(0);
}

QString DecodeLine(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes);
  return text.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : text;
}

}  // namespace

QString str_blankChop(const QString& text) { return text.trimmed(); }

CEdFcfDoc::CEdFcfDoc(IUserPrompt& prompt, FeatureLibrarySettings settings, AutomapStyleSettings style)
    : m_prompt(prompt), m_settings(settings), m_automap(prompt, style) {
  m_automap.addFeature = [this](const QString& code) { return AddCode(code); };
}

CEdFcfDoc::~CEdFcfDoc() {
  m_automap.Clear();
  fcf_done(m_features);
}

float CEdFcfDoc::DefaultSymbolSize() const {
  return static_cast<float>((m_settings.machineType == 1947 ? 0.2 : 0.5) * m_settings.hiDpiScaleX);
}

QString CEdFcfDoc::GetCsvField(const QString& line, int width, int column) {
  qsizetype start = 0;
  for (int c = 0; c < column; ++c) {
    qsizetype comma = start;
    while (comma < line.size() && line[comma] != u',') ++comma;
    if (comma >= line.size()) return {};
    start = comma + 1;
  }
  qsizetype end = start;
  while (end < line.size() && line[end] != u',' && line[end].unicode() >= 11) ++end;
  QString field = str_blankChop(line.mid(start, std::min<qsizetype>(end - start, width)));
  if (field.startsWith(u'"')) {
    field.remove(0, 1);
    if (field.endsWith(u'"')) field.chop(1);
    field = str_blankChop(field);
  }
  if (field == QLatin1String("(null)")) return {};
  return field;
}

void CEdFcfDoc::FillRecord(FEATURE_CONTROL& r, const QString& line) {
  m_features.SetCode(&r, GetCsvField(line, 64, kKey));
  r.descText = GetCsvField(line, 50, kDescription).left(kFeatureDescriptionLength);
  r.connect = LeadingNumber(GetCsvField(line, 99, kConnect)) == 1 ? u'y' : u'n';
  r.lineLayer = GetCsvField(line, 50, kLineLayer).left(kFeatureLayerLength);
  if (r.lineLayer.isEmpty()) r.lineLayer = QStringLiteral("0");
  r.lineColor = static_cast<short>(LeadingNumber(GetCsvField(line, 4, kColour)));
  // CONNECT 1 with LINES empty draws curves: existing libraries rely on it.
  r.curved = (r.connect == u'y' && LeadingNumber(GetCsvField(line, 99, kLines)) != 1) ? 1 : 0;
  const QString symbol = GetCsvField(line, 4, kSymbol);
  r.symbol = static_cast<short>(symbol.isEmpty() ? kFeatureSymbolDefault : LeadingNumber(symbol));
  const QString size = GetCsvField(line, 4, kSymbolSize);
  r.symSize = size.isEmpty() ? DefaultSymbolSize() : static_cast<float>(LeadingNumber(size));
  r.symColor = static_cast<short>(LeadingNumber(GetCsvField(line, 4, kSymbolColour)));
  r.dtmFlag = static_cast<int>(LeadingNumber(GetCsvField(line, 4, kSurface)));
  r.zone = static_cast<int>(LeadingNumber(GetCsvField(line, 4, kZone)));
  r.pointSegment = r.style = r.figureSegment = 0;
}

int CEdFcfDoc::ReadAutomapLibrary(const QString& path) {
  m_automap.SetFilePath(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    m_prompt.Tell(PromptKind::Warning, CLoadStr(text::AutomapNotRead), CLoadStr(text::AutomapNotReadTitle));
    return -1;
  }
  m_automap.Clear();
  fcf_done(m_features);
  QByteArray header = file.readLine();
  m_automap.SetHeader(DecodeLine(header));
  int rows = 0;
  FEATURE_CONTROL* after = nullptr;
  while (!file.atEnd()) {
    QByteArray bytes = file.readLine();  // each line whole, however long
    // A library written elsewhere may end its lines with CR LF; the CR is no part of the last column.
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    const QString line = DecodeLine(bytes);
    FEATURE_CONTROL* record = fcf_insertFeat(m_features, after, nullptr);
    if (!record) break;
    after = record;
    record->number = QString::number(++rows).left(kFeatureNumberLength);
    FillRecord(*record, line);
    auto object = std::make_unique<AutomapObjectQV>(m_automap, record);
    object->SetLine(line);
    object->ApplyStyle();
    object->setName(record->code);
    m_automap.Add(std::move(object));
  }
  return rows;
}

void CEdFcfDoc::MakeNoCodeEntry() {
  FEATURE_CONTROL entry;
  entry.descText = CLoadStr(text::NoDescription);
  entry.symSize = DefaultSymbolSize();
  entry.symColor = static_cast<short>(m_settings.foregroundIndex);
  entry.symbol = kFeatureSymbolDefault;
  entry.connect = u'N';
  entry.lineLayer = QStringLiteral("0");
  entry.layerVisible = 1;
  entry.fcfReal1 = 1.0f;
  entry.fcfReal2 = 1.0f;
  entry.fcfFlag = 1;
  const AutomapStyleSettings& style = m_automap.Style();
  if (style.scene) {
    scene::Scene& s = *style.scene;
    entry.style = s.OpenSegment(QStringLiteral("?style library/featurecodes/nocode"));
    if (entry.style != scene::kFailed) {
      s.SetMarkerSymbol(QStringLiteral("+"));
      s.SetMarkerSize((m_settings.machineType == 1947 ? 0.2 : 0.5) * m_settings.hiDpiScaleX);
      s.SetTextAlignment(QStringLiteral("**|"));
      s.SetColourByIndex(QStringLiteral("edges,lines"), m_settings.foregroundIndex);
      s.SetColourByIndex(QStringLiteral("faces"), 127);
      s.SetColourByIndex(QStringLiteral("markers"), m_settings.foregroundIndex);
      s.Close();
    } else {
      entry.style = 0;
    }
  }
  noCodeFeature = fcf_insertFeat(m_features, nullptr, &entry);
}

bool CEdFcfDoc::OnOpenDocument(const QString& path) {
  m_path = path;
  int count = 0;
  if (IsFcfPath(path)) {
    m_csvMode = false;
    QString error;
    // The automap library stays, but its lines must not keep pointers into the list being replaced.
    m_automap.ForEach([](AutomapObjectQV& object) { object.DetachFeature(); });
    count = fcf_load(m_features, path, &error);
    if (count < 0)
      m_prompt.Tell(PromptKind::Warning, QSprintf(text::FeatureFileNotRead, path, error),
                    CLoadStr(text::AutomapNotReadTitle));
  } else {
    m_csvMode = true;
    count = ReadAutomapLibrary(path);
  }
  if (count < 0) {
    // The rest of the program needs a no-code entry once a project is open.
    if (!m_features.Holds(noCodeFeature)) {
      m_automap.Clear();
      fcf_done(m_features);
      MakeNoCodeEntry();
    }
    return false;
  }
  m_modified = false;
  MakeNoCodeEntry();
  return true;
}

FEATURE_CONTROL* CEdFcfDoc::InsertFeature(FEATURE_CONTROL* after) {
  FEATURE_CONTROL* made = fcf_insertFeat(m_features, after, nullptr);
  m_modified = made != nullptr;
  return made;
}

bool CEdFcfDoc::DeleteFeature(FEATURE_CONTROL* record) {
  if (fcf_numFeats(m_features) < 2) return false;
  if (record == noCodeFeature) return false;  // everything without a code points at it
  if (!fcf_delFeat(m_features, record)) return false;
  m_modified = true;
  return true;
}

FEATURE_CONTROL* CEdFcfDoc::AddCode(const QString& code) {
  FEATURE_CONTROL* record = InsertFeature(m_features.First());
  if (!record) return nullptr;
  record->connect = u'n';
  record->dtmFlag = 0;
  record->lineLayer = code.left(kFeatureLayerLength);
  record->symSize = DefaultSymbolSize();
  const bool allDigits = !code.isEmpty() && std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); });
  if (m_csvMode || !allDigits)
    m_features.SetCode(record, code);
  else
    record->number = code.left(kFeatureNumberLength);
  return record;
}

bool CEdFcfDoc::OnSaveDocument(const QString& path) {
  if (!IsFcfPath(path)) return false;
  if (!fcf_writefcf(m_features, path)) return false;
  m_modified = false;
  return true;
}

bool CEdFcfDoc::OnNewDocument() {
  m_automap.Clear();
  fcf_done(m_features);
  FEATURE_CONTROL record;
  record.fcfText1 = CLoadStr(text::NewFcfText1);
  record.fcfText2 = CLoadStr(text::NewFcfText2);
  record.fcfText3 = CLoadStr(text::NewFcfText3);
  record.fcfText4 = QStringLiteral("+");
  record.fcfText5 = CLoadStr(text::NewFcfText5);
  record.fcfText6 = CLoadStr(text::NewFcfText6);
  record.fcfText7 = CLoadStr(text::NewFcfText7);
  record.lineLayer = CLoadStr(text::NewFcfLayer);
  record.symbol = kFeatureSymbolDefault;
  fcf_insertFeat(m_features, nullptr, &record);
  noCodeFeature = nullptr;
  return true;
}

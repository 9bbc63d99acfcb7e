#include "linework/automap.h"

#include "linework/texts.h"
#include "platform/base/atomic_file.h"
#include "platform/base/format.h"

#include <algorithm>

namespace {

constexpr const char* kStyleLibrary = "?style library/featurecodes";

int FieldCount(const QString& line) { return static_cast<int>(line.count(u',')) + 1; }

bool HoldsCommaOrControl(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c == u',' || c.unicode() < 32 || c.unicode() == 127; });
}

}  // namespace

QString AutomapStyleName(const QString& code) {
  QString name = code;
  name.replace(u'/', u'-').replace(u'\'', u'-').replace(u'=', u'+').replace(u'"', u'+');
  return name;
}

AutomapObjectQV::AutomapObjectQV(AutomapCollectionQV& collection, FEATURE_CONTROL* feature)
    : m_collection(collection), m_feature(feature) {}

AutomapObjectQV::~AutomapObjectQV() = default;

void AutomapObjectQV::SetLine(const QString& text) {
  m_line = text;
  while (m_line.endsWith(u'\n')) m_line.chop(1);
  for (int n = FieldCount(m_line); n < kAutomapFieldCount; ++n) m_line += u',';
}

void AutomapObjectQV::SetField(int column, const QString& text) {
  if (column < 1) return;
  qsizetype start = 0;
  for (int c = 1; c < column; ++c) {
    const qsizetype comma = m_line.indexOf(u',', start);
    if (comma < 0) return;
    start = comma + 1;
  }
  const qsizetype end = m_line.indexOf(u',', start);
  m_line = m_line.left(start) + text + (end < 0 ? QString() : m_line.mid(end));
}

int AutomapObjectQV::DrawnColour(int index) const {
  const AutomapStyleSettings& s = m_collection.Style();
  if (index == s.backgroundIndex || (index == 7 && s.mapColour == 2)) return s.substituteIndex;
  return index;
}

void AutomapObjectQV::ApplyStyle() {
  scene::Scene* scene = m_collection.Style().scene;
  if (!scene || !m_feature) return;
  const scene::Key library = scene->OpenSegment(QString::fromLatin1(kStyleLibrary));
  if (library == scene::kFailed) return;
  m_styleKey = scene->OpenSubsegment(AutomapStyleName(m_feature->code));
  m_feature->style = m_styleKey;
  scene->SetTextAlignment(QStringLiteral("**|"));
  scene->Close();
  scene->Close();
  SetMarkerSymbol(m_feature->symbol);
  SetMarkerSize(m_feature->symSize);
  SetMarkerColour(m_feature->symColor);
  SetLineColour(m_feature->lineColor);
}

int AutomapObjectQV::SetMarkerSymbol(int index) {
  if (index < 0 || index >= kFeatureSymbolCount) index = kFeatureSymbolFallback;
  if (m_feature) m_feature->symbol = static_cast<short>(index);
  scene::Scene* scene = m_collection.Style().scene;
  if (scene && m_styleKey && scene->OpenByKey(m_styleKey) != scene::kFailed) {
    scene->SetMarkerSymbol(QString::fromLatin1(FeatureSymbolName(index)));
    scene->Close();
  }
  return 1;
}

int AutomapObjectQV::SetMarkerSize(float size) {
  if (size < 0 || size > 9.99f) return 0;
  if (m_feature) m_feature->symSize = size;
  scene::Scene* scene = m_collection.Style().scene;
  if (scene && m_styleKey && scene->OpenByKey(m_styleKey) != scene::kFailed) {
    scene->SetMarkerSize(size * m_collection.Style().hiDpiScale);
    scene->Close();
  }
  return 1;
}

int AutomapObjectQV::SetMarkerColour(int index) {
  if (index < 0 || index > 255) return 0;
  if (m_feature) m_feature->symColor = static_cast<short>(index);
  scene::Scene* scene = m_collection.Style().scene;
  if (scene && m_styleKey && scene->OpenByKey(m_styleKey) != scene::kFailed) {
    scene->SetColourByIndex(QStringLiteral("markers"), DrawnColour(index));
    scene->Close();
  }
  return 1;
}

int AutomapObjectQV::SetLineColour(int index) {
  if (index < 0 || index > 255) return 0;
  if (m_feature) m_feature->lineColor = static_cast<short>(index);
  scene::Scene* scene = m_collection.Style().scene;
  if (scene && m_styleKey && scene->OpenByKey(m_styleKey) != scene::kFailed) {
    scene->SetColourByIndex(QStringLiteral("edges,lines,faces"), DrawnColour(index));
    scene->Close();
  }
  return 1;
}

void AutomapObjectQV::SyncFromFeature() {
  if (!m_feature) return;
  SetField(22, QSprintf(QStringLiteral("%f"), static_cast<double>(m_feature->symSize)));
  SetField(21, QString::number(m_feature->symbol));
  SetField(23, QString::number(m_feature->symColor));
  SetField(15, QString::number(m_feature->lineColor));
  SetField(12, m_feature->Connects() ? QStringLiteral("1") : QStringLiteral("0"));
  SetField(13, m_feature->lineLayer);
  SetField(24, QString::number(m_feature->dtmFlag));
}

int AutomapObjectQV::SaveMarkerSymbol(int index) {
  if (!SetMarkerSymbol(index)) return 0;
  SetField(21, QString::number(m_feature ? m_feature->symbol : index));
  return m_collection.WriteFile();
}

int AutomapObjectQV::SaveMarkerSize(float size) {
  if (!SetMarkerSize(size)) return 0;
  SetField(22, QSprintf(QStringLiteral("%f"), static_cast<double>(size)));
  return m_collection.WriteFile();
}

int AutomapObjectQV::SaveMarkerColour(int index) {
  if (!SetMarkerColour(index)) return 0;
  SetField(23, QString::number(index));
  return m_collection.WriteFile();
}

int AutomapObjectQV::SaveLineColour(int index) {
  if (!SetLineColour(index)) return 0;
  SetField(15, QString::number(index));
  return m_collection.WriteFile();
}

int AutomapObjectQV::SaveDescription(const QString& text) {
  if (HoldsCommaOrControl(text)) return 0;
  const QString cut = text.left(kFeatureDescriptionLength);
  if (m_feature) m_feature->descText = cut;
  SetField(2, cut);
  return m_collection.WriteFile();
}

int AutomapObjectQV::SaveLayer(const QString& text) {
  if (HoldsCommaOrControl(text)) return 0;
  const QString cut = text.left(kFeatureLayerLength);
  if (m_feature) m_feature->lineLayer = cut;
  SetField(13, cut);
  return m_collection.WriteFile();
}

int AutomapObjectQV::SaveConnect(bool connect) {
  SetField(12, connect ? QStringLiteral("1") : QStringLiteral("0"));
  return m_collection.WriteFile();
}

int AutomapObjectQV::SaveOptionFlag(bool flag) {
  SetField(24, flag ? QStringLiteral("1") : QStringLiteral("0"));
  return m_collection.WriteFile();
}

void AutomapObjectQV::DeleteStyle() {
  scene::Scene* scene = m_collection.Style().scene;
  if (scene && m_styleKey && scene->IsSegment(m_styleKey)) scene->Delete(m_styleKey);
  if (m_feature && m_feature->style == m_styleKey) m_feature->style = 0;
  m_styleKey = 0;
}

void AutomapObjectQV::CacheUnload() { DeleteStyle(); }

void AutomapObjectQV::DetachFeature() {
  DeleteStyle();
  m_feature = nullptr;
}

AutomapCollectionQV::AutomapCollectionQV(IUserPrompt& prompt, AutomapStyleSettings settings)
    : m_prompt(prompt), m_settings(settings) {}

AutomapCollectionQV::~AutomapCollectionQV() = default;

AutomapObjectQV* AutomapCollectionQV::Find(const QString& code) const {
  const auto found = m_objects.find(code);
  return found == m_objects.end() ? nullptr : found->second.get();
}

AutomapObjectQV* AutomapCollectionQV::GetOrCreate(const QString& code, int* created) {
  if (code.isEmpty() || code.contains(u',') || code.contains(u'"')) return nullptr;
  AutomapObjectQV* object = Find(code);
  if (!object) {
    if (created) *created = 1;
    FEATURE_CONTROL* feature = addFeature ? addFeature(code) : nullptr;
    if (!feature) return nullptr;
    auto made = std::make_unique<AutomapObjectQV>(*this, feature);
    made->SetLine(code);
    made->ApplyStyle();
    made->setName(code);
    object = made.get();
    m_objects[code] = std::move(made);
  }
  if (postTopoCommand) postTopoCommand(kTopoCodesChangedCommand);
  return object;
}

void AutomapCollectionQV::Add(std::unique_ptr<AutomapObjectQV> object) {
  if (!object) return;
  const QString name = object->getName();
  m_objects[name] = std::move(object);
}

bool AutomapCollectionQV::Remove(const QString& code) { return m_objects.erase(code) != 0; }

int AutomapCollectionQV::WriteFile(const QString& path) {
  const QString target = path.isEmpty() ? m_path : path;
  QByteArray out = m_header.toUtf8();
  for (const auto& [code, object] : m_objects)
    if (!object->IsDeleted()) out += object->GetLine().toUtf8() + '\n';
  const WriteResult written =
      target.isEmpty() ? WriteResult{false, QStringLiteral("no file")} : ReplaceFileAtomically(target, out);
  if (!written) {
    m_prompt.Tell(PromptKind::Error, QSprintf(text::AutomapNotWritten, target, written.error),
                  CLoadStr(text::AutomapNotWrittenTitle));
    return 0;
  }
  return 1;
}

void AutomapCollectionQV::Clear() {
  for (auto& [code, object] : m_objects) object->CacheUnload();
  m_objects.clear();
}

void AutomapCollectionQV::ForEach(const std::function<void(AutomapObjectQV&)>& visit) const {
  for (const auto& [code, object] : m_objects) visit(*object);
}

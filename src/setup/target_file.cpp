// Settings.xml: the target collection between runs. Names are written in UTF-8, as the declaration says;
// files written by older versions in the Windows code page are still read.

#include "platform/base/atomic_file.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/user_prompt.h"
#include "setup/targets.h"
#include "setup/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// The XML library links its nodes lazily, which the compiler takes for a read of unset fields once the
// node code is inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Node = rapidxml::xml_node<char>;

// Windows-1252 at 0x80-0x9F; the other bytes are their Latin-1 characters. 0 marks the five unused bytes.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString FromCp1252(const char* bytes) {
  QString result;
  for (const char* p = bytes; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    const char16_t high = byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : 0;
    result.append(QChar(high ? high : char16_t(byte)));
  }
  return result;
}

bool IsValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)QString(decoder(bytes));
  return !decoder.hasError();
}

class TextDecoder {
 public:
  explicit TextDecoder(bool utf8) : m_utf8(utf8) {}
  [[nodiscard]] QString operator()(const char* bytes) const {
    return m_utf8 ? QString::fromUtf8(bytes) : FromCp1252(bytes);
  }

 private:
  bool m_utf8;
};

const char* ChildValue(const Node* element, const char* name) {
  const Node* child = element->first_node(name);
  return child ? child->value() : nullptr;
}

/// Reads one "Target" into the working target; false when the element is to be left out, as it is when one
/// of its numbers is not a whole, finite number.
bool ReadTarget(const Node* element, bool olderForm, const TextDecoder& decode, CTarget& target, IEdmModes* driver) {
  const rapidxml::xml_attribute<char>* first = element->first_attribute();
  if (!first || !target.SetName(decode(first->value()), nullptr, 0, 1)) return false;
  bool keep = true;
  const auto integer = [&keep](const char* text, const std::function<void(int)>& use) {
    if (const std::optional<int> value = ReadInt(std::string_view(text)))
      use(*value);
    else
      keep = false;
  };
  const auto real = [&keep](const char* text, const std::function<void(double)>& use) {
    if (const std::optional<double> value = ReadDouble(std::string_view(text)))
      use(*value);
    else
      keep = false;
  };
  if (!olderForm) {
    if (const auto* attribute = element->first_attribute("Manufacturer"))
      integer(attribute->value(), [&](int value) { keep = target.SetManufacturer(value) && keep; });
    if (const char* type = ChildValue(element, "Type")) integer(type, [&](int value) { target.SetType(value); });
    if (const char* edm = ChildValue(element, "EdmMode"))
      integer(edm, [&](int value) { target.SetEdmMode(value, driver); });
    if (const char* height = ChildValue(element, "Height"))
      real(height, [&](double value) { target.SetHeight(value); });
  } else {
    if (const auto* attribute = element->first_attribute("IsRidaz"))
      integer(attribute->value(), [&](int value) { target.SetManufacturer(value); });
    const QString type = QString::fromLatin1(ChildValue(element, "Type") ? ChildValue(element, "Type") : "");
    target.SetType(type.compare(u"RL", Qt::CaseInsensitive) == 0     ? kTargetReflectorless
                   : type.compare(u"Tape", Qt::CaseInsensitive) == 0 ? kTargetTape
                                                                     : kTargetPrism);
  }
  if (const char* constant = ChildValue(element, "PrismConstant"))
    real(constant, [&](double value) { target.SetConstant(value); });
  if (const char* prism = ChildValue(element, "PrismDefine"))
    integer(prism, [&](int value) { target.SetPrismDefine(value); });
  return keep;
}

}  // namespace

int CTargetCollection::loadTargets(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  file.close();
  std::vector<char> buffer(bytes.begin(), bytes.end());
  buffer.push_back('\0');

  rapidxml::xml_document<char> document;
  try {
    document.parse<rapidxml::parse_declaration_node>(buffer.data());
  } catch (const rapidxml::parse_error&) {
    return 0;
  }
  const Node* collection = nullptr;
  bool olderForm = false;
  if (const Node* root = document.first_node("ZSettings")) {
    collection = root->first_node("TargetCollection");
  } else {
    collection = document.first_node("TargetCollection");
    olderForm = true;
  }
  if (!collection) return 0;

  const TextDecoder decode(IsValidUtf8(bytes));
  CTarget working;
  for (const Node* element = collection->first_node("Target"); element; element = element->next_sibling("Target"))
    if (ReadTarget(element, olderForm, decode, working, m_driver)) Add(working);

  if (m_targets.empty()) AddDefaultTargets();
  if (olderForm) {
    AddZoomTargets();
    if (CTarget* target = FindByName("MPR122")) target->SetPrismDefine(kPrismMpr122);
    if (CTarget* target = FindByName("Ridaz HDS Target")) target->SetPrismDefine(kPrismHdsTape);
  }
  return 1;
}

int CTargetCollection::LoadAtStart(const QString& path, IUserPrompt* prompt) {
  if (!QFile::exists(path)) {
    AddDefaultTargets();
    return 0;
  }
  if (loadTargets(path) == 1) return 1;
  m_targets.clear();
  AddDefaultTargets();
  // The damaged file is kept beside, since the next confirm of the targets writes the defaults over it.
  const QFileInfo info(path);
  const QString copy = info.dir().filePath(info.completeBaseName() + QStringLiteral(".damaged.") + info.suffix());
  QFile::remove(copy);
  const bool kept = QFile::copy(path, copy);
  if (prompt)
    prompt->Tell(PromptKind::Warning,
                 kept ? QSprintf(text::TargetFileDamagedKept, copy) : CLoadStr(text::TargetFileDamaged));
  return 0;
}

QByteArray CTargetCollection::PrintTargets() const {
  rapidxml::xml_document<char> document;
  auto* declaration = document.allocate_node(rapidxml::node_declaration);
  declaration->append_attribute(document.allocate_attribute("version", "1.0"));
  declaration->append_attribute(document.allocate_attribute("encoding", "UTF-8"));
  document.append_node(declaration);
  Node* root = document.allocate_node(rapidxml::node_element, "ZSettings");
  root->append_attribute(document.allocate_attribute("Version", "1.0"));
  document.append_node(root);
  Node* collection = document.allocate_node(rapidxml::node_element, "TargetCollection");
  root->append_node(collection);

  // The pool copies every text, so each stays valid until the document is printed.
  const auto keep = [&document](const std::string& text) { return document.allocate_string(text.c_str()); };
  for (const CTarget& target : m_targets) {
    Node* element = document.allocate_node(rapidxml::node_element, "Target");
    element->append_attribute(document.allocate_attribute("Name", keep(target.GetName().toStdString())));
    element->append_attribute(
        document.allocate_attribute("Manufacturer", keep(Sprintf("%d", target.GetManufacturer()))));
    const auto child = [&](const char* name, const std::string& value) {
      element->append_node(document.allocate_node(rapidxml::node_element, name, keep(value)));
    };
    child("Type", Sprintf("%d", target.GetType()));
    child("Height", Sprintf("%f", target.GetHeight()));
    child("PrismConstant", Sprintf("%f", target.GetConstant()));
    child("PrismDefine", Sprintf("%d", target.GetPrismDefine()));
    child("EdmMode", Sprintf("%d", target.GetEdmMode()));
    collection->append_node(element);
  }
  std::string printed;
  rapidxml::print(std::back_inserter(printed), document, 0);
  return QByteArray::fromStdString(printed);
}

bool CTargetCollection::saveTargets(const QString& path, QString* error) const {
  const WriteResult written = ReplaceFileAtomically(path, PrintTargets());
  if (!written && error) *error = written.error;
  return written.ok;
}

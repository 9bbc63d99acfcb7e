#pragma once
// A scripted receiver that speaks the receiver SDK's framed remote procedure calls: it cuts the frames
// that the client writes, records each request, answers it from a table (an unscripted request gets the
// code 0 alone, a subscription its add or remove result) and sends notifications when told. It answers
// through `ITransmit` at once, on the writer's thread, or from a pseudo-terminal that a port opens.
#include "gnss/sdk/element_coding.h"
#include "gnss/sdk/frames.h"
#include "instruments/transmit.h"
#include "support/terminal_serving.h"

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk_peer {

inline void Put(BListC& list, int value) { list.AddInt(value); }
inline void Put(BListC& list, double value) { list.AddDouble(value); }
inline void Put(BListC& list, float value) { list.Append(BAtomC::Float(value)); }
inline void Put(BListC& list, const char* text) { list.AddString(text); }
inline void Put(BListC& list, const std::string& text) { list.AddString(text); }
inline void Put(BListC& list, BElementC* element) { list.Append(element); }

/// A list of atoms (and elements, which it takes over) in the order given.
template <typename... Values>
std::shared_ptr<BListC> List(const Values&... values) {
  auto list = std::make_shared<BListC>();
  (Put(*list, values), ...);
  return list;
}

/// A dictionary of int, double or text values.
struct Entry {
  std::string key;
  std::variant<int, double, std::string> value;
};
inline BDictionaryC* Dictionary(std::initializer_list<Entry> entries) {
  auto* dictionary = new BDictionaryC;
  for (const Entry& entry : entries) {
    BElementC* value = nullptr;
    if (const int* n = std::get_if<int>(&entry.value))
      value = BAtomC::Int(*n);
    else if (const double* d = std::get_if<double>(&entry.value))
      value = BAtomC::Double(*d);
    else
      value = new BAtomC(nullptr, std::get<std::string>(entry.value));
    value->parent = dictionary;
    dictionary->Set(entry.key, value);
  }
  return dictionary;
}

/// One frame of `kind` with `sequence` around `content`.
inline std::string Frame(BDictionaryC* content, std::uint8_t kind, std::uint8_t sequence) {
  ZAR60UZI::MPI::MPIMessage message;
  message.content.reset(content);
  message.kind = kind;
  message.sequence = sequence;
  message.BuildFrame();
  return message.GetFrameBytes();
}

/// The frame of a notification from observer `name`; without `arguments` it carries no list.
inline std::string NotificationFrame(const std::string& name, const std::shared_ptr<BListC>& arguments) {
  auto* root = new BDictionaryC;
  root->SetString("type", "rpc-callback");
  root->SetString("function", name);
  if (arguments) {
    BElementC* list = arguments->Clone();
    list->parent = root;
    root->Set("arguments", list);
  }
  return Frame(root, ZAR60UZI::MPI::kFrameNotice, 0);
}

/// What the client sent.
struct Request {
  std::string type;
  std::string function;  ///< the remote function's or the observer's name
  std::uint8_t sequence = 0;
  std::shared_ptr<BListC> arguments;  ///< null when the request carries none
  std::string frame;
};

class Receiver {
 public:
  /// The result list of a request's answer, from its arguments; null sends no answer.
  using Reply = std::function<std::shared_ptr<BListC>(const BListC& arguments)>;

  /// Where answers and notifications go.
  void SetOutput(std::function<void(const std::string&)> output) {
    std::lock_guard lock(m_lock);
    m_output = std::move(output);
  }
  /// Answers `function` ("rusa_Ping") with `result` every time; null: never answers it.
  void Answer(const std::string& function, std::shared_ptr<BListC> result) {
    Script(function, [result](const BListC&) { return result; });
  }
  void Script(const std::string& function, Reply answer) {
    std::lock_guard lock(m_lock);
    m_answers[function] = std::move(answer);
  }
  /// Runs `then` after each answer to `function` has gone out, as a receiver that reports later does.
  void After(const std::string& function, std::function<void()> then) {
    std::lock_guard lock(m_lock);
    m_after[function] = std::move(then);
  }
  /// Answers `function` with an "rpc-error" message.
  void AnswerError(const std::string& function) {
    std::lock_guard lock(m_lock);
    m_errors[function] = true;
  }
  /// Leaves subscription requests unanswered.
  void IgnoreSubscriptions(bool ignore) { m_ignoreSubscriptions = ignore; }
  /// Sends a notification now.
  void Notify(const std::string& observer, const std::shared_ptr<BListC>& arguments) {
    Send(NotificationFrame(observer, arguments));
  }
  void Send(const std::string& bytes) {
    std::function<void(const std::string&)> output;
    {
      std::lock_guard lock(m_lock);
      output = m_output;
    }
    if (output) output(bytes);
  }

  /// Bytes from the client, in any chunks.
  void Receive(const std::string& bytes) {
    m_pending += bytes;
    for (;;) {
      // Cut at the announced length; a frame that does not begin with the markers is noise.
      const std::size_t start = m_pending.find("\x09\x17");
      if (start == std::string::npos) {
        m_pending.clear();
        return;
      }
      m_pending.erase(0, start);
      if (m_pending.size() < ZAR60UZI::MPI::kHeaderBytes) return;
      const std::size_t length =
          (std::size_t(std::uint8_t(m_pending[7])) << 8) | std::size_t(std::uint8_t(m_pending[8]));
      const std::size_t total = length + ZAR60UZI::MPI::kFrameOverhead;
      if (m_pending.size() < total) return;
      const std::string frame = m_pending.substr(0, total);
      m_pending.erase(0, total);
      Handle(frame);
    }
  }

  [[nodiscard]] std::vector<Request> Requests() const {
    std::lock_guard lock(m_lock);
    return m_requests;
  }
  [[nodiscard]] std::vector<std::string> Functions() const {
    std::vector<std::string> names;
    for (const Request& request : Requests()) names.push_back(request.function);
    return names;
  }
  void ClearRequests() {
    std::lock_guard lock(m_lock);
    m_requests.clear();
  }

 private:
  void Handle(const std::string& frame) {
    ZAR60UZI::MPI::MPIMessage parser;
    int end = 0;
    if (!parser.ParseFrame(reinterpret_cast<const std::uint8_t*>(frame.data()), int(frame.size()), end) ||
        !parser.content)
      return;
    Request request;
    request.frame = frame;
    request.sequence = std::uint8_t(frame[5]);
    if (const BAtomC* type = AsAtom(parser.content->Get("type"))) request.type = type->stringValue;
    if (const BAtomC* name = AsAtom(parser.content->Get("function"))) request.function = name->stringValue;
    if (const BListC* arguments = parser.GetArguments())
      request.arguments.reset(static_cast<BListC*>(arguments->Clone()));
    Reply answer;
    std::function<void()> after;
    bool error = false;
    {
      std::lock_guard lock(m_lock);
      m_requests.push_back(request);
      const auto found = m_answers.find(request.function);
      if (found != m_answers.end()) answer = found->second;
      const auto then = m_after.find(request.function);
      if (then != m_after.end()) after = then->second;
      error = m_errors.count(request.function) != 0;
    }
    auto* root = new BDictionaryC;
    root->SetString("function", request.function);
    if (request.type == "rpc-request") {
      const BListC none;
      std::shared_ptr<BListC> result = answer ? answer(request.arguments ? *request.arguments : none) : List(0);
      if (!result) {
        delete root;
        return;
      }
      root->SetString("type", error ? "rpc-error" : "rpc-result");
      BElementC* list = result->Clone();
      list->parent = root;
      root->Set("result", list);
    } else {
      if (m_ignoreSubscriptions) {
        delete root;
        return;
      }
      root->SetString("type", request.type + "-result");
    }
    Send(Frame(root, ZAR60UZI::MPI::kFrameResponse, request.sequence));
    if (after) after();
  }

  mutable std::mutex m_lock;
  std::function<void(const std::string&)> m_output;
  std::map<std::string, Reply> m_answers;
  std::map<std::string, bool> m_errors;
  std::map<std::string, std::function<void()>> m_after;
  std::vector<Request> m_requests;
  std::string m_pending;
  bool m_ignoreSubscriptions = false;
};

/// The receiver behind `ITransmit`: every frame written is answered before `Transmit` returns.
class TransmitPeer : public ZAR60UZI::ITransmit, public Receiver {
 public:
  void Transmit(const std::string& bytes) override { Receive(bytes); }
};

/// The receiver on a pseudo-terminal, served by a thread of its own.
class TerminalPeer : public Receiver {
 public:
  TerminalPeer() {
    SetOutput([this](const std::string& bytes) { m_terminal.Write(bytes.data(), bytes.size()); });
  }
  ~TerminalPeer() { Stop(); }
  bool Open() {
    return m_terminal.Open([this](const char* bytes, long count) { Receive(std::string(bytes, std::size_t(count))); });
  }
  void Stop() { m_terminal.Stop(); }
  [[nodiscard]] QString Path() const { return m_terminal.Path(); }

 private:
  ServedTerminal m_terminal;
};

}  // namespace sdk_peer

/*
 * Packs a finished tables check into a form and hands it to the engine's outbox under its check
 * id, the same id Holds asks for later. Questions, answers and times go as comma-joined lists that
 * run in step, so the third entry of each belongs to the same question.
 */
#include "core/CheckOutbox.h"

#include <algorithm>

#include "core/Outbox.h"
#include "core/Protocol.h"

namespace brontix {

namespace {

template <class T, class Part>
std::string Join(const std::vector<T>& items, Part part) {
  std::string out;
  // An empty item still gets its comma: 12, nothing and 7 become "12,,7", which keeps the lists in
  // step.
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + part(items[i]);
  return out;
}

}  // namespace

void CheckOutbox::Add(Engine& e, const std::string& player, const CheckRecord& record) {
  Outbox* box = Outbox::Of(e);
  // A result without an id could not be asked for in Holds, so it is not queued.
  if (!box || !record.checkid) return;
  box->Add({kPath, BuildForm(player, record), *record.checkid});
}

bool CheckOutbox::Holds(Engine& e, const std::string& checkid) {
  Outbox* box = Outbox::Find(e);
  return box && box->Holds(checkid);
}

Form CheckOutbox::BuildForm(const std::string& player, const CheckRecord& r) {
  Form f;
  f.Add("id", player);
  f.Add("checkid", r.checkid.value_or(""));
  f.Add("timestamp", std::to_string(r.timestamp));
  f.Add("practice", "0");
  f.Add("questions", Join(r.questions, [](const CheckItem& i) { return std::to_string(i.n1) + "x" + std::to_string(i.n2); }));
  f.Add("answers", Join(r.questions, [](const CheckItem& i) { return i.answer; }));
  // The server takes no answer quicker than the fastest child's: a script's goes as that.
  f.Add("times", Join(r.questions, [](const CheckItem& i) {
          return std::to_string(std::max(i.ms, protocol::kFastestAnswerMs));
        }));
  // Left out when none, as games before sent it.
  if (!r.arrangements.empty()) f.Add("arrangements", Join(r.arrangements, [](const std::string& s) { return s; }));
  return f;
}

}  // namespace brontix

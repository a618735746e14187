/*
 * Bodies for three pure virtual methods: a concrete store must still override them, but may call
 * these explicitly to throw std::runtime_error.
 */
#include "server/Store.h"

#include <stdexcept>

namespace brontix::server {

namespace {
[[noreturn]] void NotKept() { throw std::runtime_error("this store keeps no fact states"); }
}  // namespace

std::optional<facts::FactBook> Store::RecordAnswers(const AnswerBatch&) { NotKept(); }
std::optional<facts::FactBook> Store::Facts(const std::string&) { NotKept(); }
bool Store::SetFluency(const std::string&, int) { NotKept(); }

}  // namespace brontix::server

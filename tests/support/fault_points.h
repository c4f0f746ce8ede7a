// The points of a fault loop and the loop over them, the same for every
// system's table of calls; the system's header (system_call_faults.h,
// windows_call_faults.h) names the kinds of call and counts them.
#pragma once

#include <cstddef>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

// One point of the loop: the call-th call (from 1) of one kind fails, or
// with lasting, that call and every later one of its kind (a disk that
// stays full).
struct fault_point {
  std::size_t kind = 0;
  int call = 0;
  bool lasting = false;
  std::string name() const;
};

enum class fault_mode { once, lasting };

namespace fault_detail {

// Given by the system's header: a kind's name, and the calls of each kind
// made in the last armed scope.
inline const char* kind_name(std::size_t kind);
inline const std::vector<int>& counted_calls();

}  // namespace fault_detail

inline std::string fault_point::name() const {
  const std::string what = fault_detail::kind_name(kind);
  if (lasting) return "every call of " + what + " from call " + std::to_string(call) + " on fails";
  return "call " + std::to_string(call) + " of " + what + " fails";
}

// Runs trial once with no fault, to count the calls of each kind that it
// makes in its armed scope, then once for every point: each kind, each call
// of it (with fault_mode::lasting, failing from that call on). trial builds its fixture, arms the point in a faults_armed for the
// operation alone, and checks what holds afterwards. Prints how many points
// it tried, under label, and gives that number back.
inline int for_every_fault_point(const std::string& label,
                                 const std::function<void(const fault_point*)>& trial,
                                 fault_mode mode = fault_mode::once) {
  trial(nullptr);
  const std::vector<int> counted = fault_detail::counted_calls();
  int tried = 0;
  std::string per_kind;
  for (std::size_t kind = 0; kind < counted.size(); ++kind) {
    if (counted[kind] == 0) continue;
    for (int call = 1; call <= counted[kind]; ++call) {
      fault_point point{kind, call, mode == fault_mode::lasting};
      trial(&point);
      ++tried;
    }
    per_kind += std::string(per_kind.empty() ? "" : ", ") + fault_detail::kind_name(kind) + " " +
                std::to_string(counted[kind]);
  }
  std::cout << label << ": " << tried << " fault points tried (" << per_kind << ")\n";
  return tried;
}

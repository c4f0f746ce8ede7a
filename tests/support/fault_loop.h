// The fault loop of the system the tests are built for: fault_point,
// faults_armed and for_every_fault_point over the POSIX table of system
// calls or the table of Windows calls, and restore_system_calls() that puts
// the system's own functions back in either.
#pragma once

#ifdef _WIN32
#include "tests/support/windows_call_faults.h"
inline void restore_system_calls() { restore_windows_calls(); }
#else
#include "tests/support/system_call_faults.h"
inline void restore_system_calls() { restore_posix_calls(); }
#endif

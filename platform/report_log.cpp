/*
 * Holds the process-wide ReportLog pointer in an atomic; installing one hands back the one before.
 */
#include "platform/report_log.h"

#include <atomic>

namespace Platform {
namespace {

std::atomic<ReportLog*> g_current{nullptr};

}  // namespace

ReportLog* ReportLog::Current() { return g_current.load(); }

ReportLog* ReportLog::SetCurrent(ReportLog* log) { return g_current.exchange(log); }

}  // namespace Platform

#pragma once

#include "engine/task.h"
#include "platform/http_get.h"

#include <string>

namespace Platform {

class WorkerThread;

// HttpFetch run on the worker, awaited on the main thread: the task resumes there with what the
// fetch gave. The request's `owner` and `urlText` must outlive the fetch (literals do); an empty
// `abort` becomes the worker's Stopping, so a worker going away cuts its transfer short. When the
// worker stops before the job runs, the task never resumes: its owner drops it. Made on the main
// thread while a host runs; without a worker it fails at once.
Engine::Task<HttpGetOutcome> FetchOnWorker(WorkerThread* worker, std::string url, HttpGetRequest request);

}  // namespace Platform

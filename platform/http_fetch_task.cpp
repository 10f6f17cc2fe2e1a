/*
 * Bridges a blocking fetch to a coroutine: a job posted to the worker fills the completion source
 * on which the coroutine is suspended.
 */
#include "platform/http_fetch_task.h"

#include "engine/completion_source.h"
#include "platform/worker_thread.h"

#include <optional>
#include <utility>

namespace Platform {

Engine::Task<HttpGetOutcome> FetchOnWorker(WorkerThread* worker, std::string url, HttpGetRequest request) {
  if (worker == nullptr) co_return HttpGetOutcome{std::nullopt, "there is no worker to fetch on"};
  const Engine::CompletionSource<HttpGetOutcome> done;
  if (!request.abort) request.abort = [worker] { return worker->Stopping(); };
  // The job owns its URL, request and copy of `done`, so it never reads the coroutine's locals.
  worker->Post([done, url = std::move(url), request = std::move(request)] { done.SetResult(HttpFetch(url, request)); });
  HttpGetOutcome outcome = co_await done;
  co_return outcome;
}

}  // namespace Platform

#pragma once

// An HTTP exchange for tests of the client: answers from a script, no network.

#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "netlib/client/HttpRequest.h"
#include "netlib/client/WebException.h"
#include "netlib/common/Bytes.h"

namespace harness {

using Pallomir::Client::HttpRequest;
using Pallomir::Client::WebException;
using Pallomir::Client::WebExceptionStatus;
using Pallomir::Common::Bytes;

// Answers each exchange from a script: a reply body, an HTTP status, or a
// time-out. Once the script runs out every exchange answers "{}".
class FakeRequest : public HttpRequest {
 public:
  struct Step {
    enum Kind { Reply, Status, TimeOut } kind = Reply;
    std::string body = "{}";
    long status = 200;
  };
  struct Posted {
    std::string url;
    std::string body;
    std::vector<std::string> headers;
  };

  void Script(std::vector<Step> steps) {
    std::lock_guard lock(mutex_);
    for (auto& s : steps) script_.push_back(std::move(s));
  }
  std::vector<Posted> Log() {
    std::lock_guard lock(mutex_);
    return posted_;
  }
  size_t Count() { return Log().size(); }

 protected:
  Answer Perform(const std::string& url, const Bytes& data, const std::vector<std::string>& headers,
                 int) override {
    Step step;
    {
      std::lock_guard lock(mutex_);
      posted_.push_back({url, std::string(data.begin(), data.end()), headers});
      if (!script_.empty()) {
        step = script_.front();
        script_.pop_front();
      }
    }
    if (step.kind == Step::TimeOut) {
      throw WebException(WebExceptionStatus::RequestCanceled, "The request was canceled");
    }
    Answer a;
    a.status = step.kind == Step::Status ? step.status : 200;
    a.body = Pallomir::Common::ToBytes(step.body);
    return a;
  }

 private:
  std::mutex mutex_;
  std::deque<Step> script_;
  std::vector<Posted> posted_;
};

}  // namespace harness

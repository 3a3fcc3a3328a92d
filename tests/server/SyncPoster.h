#pragma once

// Encrypted Sync requests posted over one kept-alive loopback connection, as a client's
// web layer posts them, without the client library: for load runs and for many clients of
// one account at once.

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <optional>
#include <string>

#include "netlib/app/Messages/SyncCommandMessages.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/WireCodec.h"

namespace harness {

class SyncPoster {
 public:
  explicit SyncPoster(int port)
      : at_(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)) {}

  // The reply; empty when the exchange failed (no connection, an HTTP error, an unreadable
  // body). A connection the server closed is opened again for the next request.
  std::optional<App::SyncNotify> Post(const App::SyncRequest& request,
                                      const std::string& bearer = {}) {
    namespace http = boost::beast::http;
    boost::beast::error_code ec;
    if (!open_ && !Connect()) return std::nullopt;
    http::request<http::string_body> post{http::verb::post, "/api/Sync", 11};
    post.set(http::field::host, "127.0.0.1");
    post.set(http::field::content_type, "application/json; charset=utf-8");
    if (!bearer.empty()) post.set(http::field::authorization, "Bearer " + bearer);
    post.body() =
        Pallomir::Common::WireCodec::Encode(Pallomir::Common::CustomJson::SerializeObject(request));
    post.prepare_payload();
    http::write(stream_, post, ec);
    http::response<http::string_body> response;
    if (!ec) http::read(stream_, buffer_, response, ec);
    if (ec || !response.keep_alive()) Close();
    if (ec || response.result_int() != 200) return std::nullopt;
    try {
      return Pallomir::Common::CustomJson::DeserializeObject<App::SyncNotify>(
          Pallomir::Common::WireCodec::Decode(response.body()));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

 private:
  bool Connect() {
    boost::beast::error_code ec;
    stream_.connect(at_, ec);
    if (ec) return false;
    stream_.socket().set_option(boost::asio::ip::tcp::no_delay(true));
    open_ = true;
    return true;
  }
  void Close() {
    boost::beast::error_code ec;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
    stream_.close();
    buffer_.clear();
    open_ = false;
  }

  boost::asio::ip::tcp::endpoint at_;
  boost::asio::io_context io_;
  boost::beast::tcp_stream stream_{io_};
  boost::beast::flat_buffer buffer_;
  bool open_ = false;
};

}  // namespace harness

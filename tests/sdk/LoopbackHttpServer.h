#pragma once
// An HTTP/1.1 server of the test's own on 127.0.0.1 and a free port: each
// path answers as scripted (status, headers, body, or the body in chunks
// without a length, a length announced but never sent, a reply held back
// until the test releases it), one request per connection, and every
// request is recorded. Unscripted paths answer 404.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace SdkTest {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // Sent with "Transfer-Encoding: chunked", piece by piece.
        std::vector<std::string> chunks;
        // "Content-Length" announced instead of the body's own; nothing of
        // the body is sent then.
        std::optional<int64_t> announcedLength;
        // The reply waits until Release.
        bool hold = false;
    };
    struct Request {
        std::string method;
        std::string target; // path and query
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>" + path
    std::string Url(const std::string& path) const;
    void Script(const std::string& path, Reply reply);
    // Lets held replies go.
    void Release();
    std::vector<Request> Requests() const;
    // Blocks until `count` requests arrived (true) or 30 s passed.
    bool WaitForRequests(size_t count) const;
    // Blocks until a held reply waits.
    bool WaitForHeld() const;

private:
    void Accept();
    void Serve(int client);
    static std::optional<Request> ReadRequest(int client);
    static void SendAll(int client, const std::string& bytes);

    int m_listener = -1;
    uint16_t m_port = 0;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::map<std::string, Reply> m_replies;
    std::vector<Request> m_requests;
    bool m_released = false;
    bool m_stopping = false;
    int m_held = 0;
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
};

} // namespace SdkTest

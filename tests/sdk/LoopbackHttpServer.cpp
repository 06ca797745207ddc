#include "sdk/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace SdkTest {

namespace {

// Maps the scripted statuses to reason phrases. Any other code, such as 500, goes out with the
// generic phrase "Status".
const char* Reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

// The zero-initialised sin_port asks bind for any free port, and getsockname reads the chosen one
// back. If socket, bind, listen or getsockname fails, m_port stays 0 and no acceptor thread is
// started.
LoopbackHttpServer::LoopbackHttpServer()
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 16) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    // Started last, after m_port is set, so the acceptor and its workers only ever see a fully
    // built object through this.
    m_acceptor = std::thread([this] { Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        // Setting m_released as well as m_stopping wakes any worker parked on a held reply;
        // without it the worker joins below would block until Release.
        m_released = true;
    }
    m_changed.notify_all();
    // Shutting the listening socket down makes the acceptor's blocked accept4 return an error,
    // which ends its loop.
    shutdown(m_listener, SHUT_RDWR);
    if (m_acceptor.joinable())
        m_acceptor.join();
    // Workers are joined only after the acceptor has ended, so m_workers no longer grows while it
    // is iterated.
    close(m_listener);
    for (std::thread& worker : m_workers)
        worker.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

// Replaces any earlier reply for the same path. The key must be a path without a query, because
// Serve strips the query before looking it up.
void LoopbackHttpServer::Script(const std::string& path, Reply reply)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_replies[path] = std::move(reply);
}

// The flag is never reset, so after one call every later held reply is also sent at once.
void LoopbackHttpServer::Release()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_released = true;
    }
    m_changed.notify_all();
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

// Counts every request recorded since construction, not since this call. Returns false if fewer
// than count arrived within 30 s.
bool LoopbackHttpServer::WaitForRequests(size_t count) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(
        lock, std::chrono::seconds(30), [&] { return m_requests.size() >= count; });
}

// True once at least one worker is parked on a held reply; false after 30 s without one.
bool LoopbackHttpServer::WaitForHeld() const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_held > 0; });
}

void LoopbackHttpServer::Accept()
{
    for (;;) {
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // The stop check runs under the lock that the destructor takes to set m_stopping, so no
        // worker is added after stopping; a late connection is closed instead.
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stopping) {
            close(client);
            return;
        }
        m_workers.emplace_back([this, client] { Serve(client); });
    }
}

// Reads until the blank line that ends the head, parses the request line and the headers, then
// reads until the body reaches Content-Length. Bytes that arrived past the head in the first loop
// already count toward the body. A closed or failed socket at either stage gives nullopt, and
// Serve then just closes the connection.
std::optional<LoopbackHttpServer::Request> LoopbackHttpServer::ReadRequest(int client)
{
    std::string bytes;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    while ((headEnd = bytes.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t count = recv(client, buffer, sizeof buffer, 0);
        if (count <= 0)
            return std::nullopt;
        bytes.append(buffer, size_t(count));
    }
    Request request;
    const std::string head = bytes.substr(0, headEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const size_t space = first.find(' ');
    request.method = first.substr(0, space);
    // The target is the text between the first and the last space; for "HEAD /first HTTP/1.1" the
    // method is "HEAD" and the target is "/first".
    request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
    size_t contentLength = 0;
    // Each pass takes the text from just after one CRLF to the next. Lines without a colon are
    // skipped, and names and values keep their case as sent.
    while (lineEnd != std::string::npos) {
        const size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line = head.substr(
            lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            // Only leading spaces are trimmed from the value; trailing spaces stay.
            value.erase(0, value.find_first_not_of(' '));
            request.headers.emplace_back(line.substr(0, colon), value);
            // The name is matched case-insensitively, and a later Content-Length header overrides
            // an earlier one.
            if (strcasecmp(line.substr(0, colon).c_str(), "Content-Length") == 0)
                contentLength = size_t(std::stoul(value));
        }
        lineEnd = next;
    }
    // Skips the four bytes of CRLF CRLF; whatever follows is the start of the body.
    request.body = bytes.substr(headEnd + 4);
    while (request.body.size() < contentLength) {
        const ssize_t count = recv(client, buffer, sizeof buffer, 0);
        if (count <= 0)
            return std::nullopt;
        request.body.append(buffer, size_t(count));
    }
    return request;
}

void LoopbackHttpServer::SendAll(int client, const std::string& bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        // send may write only part of the buffer, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return instead of SIGPIPE, and any error simply stops sending.
        const ssize_t count = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += size_t(count);
    }
}

// Without a scripted reply the defaults apply with status 404: an empty body and "Content-Length:
// 0".
void LoopbackHttpServer::Serve(int client)
{
    const std::optional<Request> request = ReadRequest(client);
    if (!request) {
        close(client);
        return;
    }
    Reply reply;
    reply.status = 404;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The request is recorded and waiters are woken before any hold, so WaitForRequests also
        // counts requests whose reply is held.
        m_requests.push_back(*request);
        // The query is cut off for the lookup only: "/a?x=1" finds the reply for "/a", while the
        // recorded target keeps "?x=1".
        const std::string path = request->target.substr(0, request->target.find('?'));
        const auto found = m_replies.find(path);
        if (found != m_replies.end())
            reply = found->second;
        m_changed.notify_all();
        if (reply.hold) {
            ++m_held;
            m_changed.notify_all();
            // The wait releases the lock while parked, so other workers and the test's calls keep
            // running.
            m_changed.wait(lock, [this] { return m_released; });
            --m_held;
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status)
        + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Exactly one framing header is chosen. Chunks win over an announced length, and an announced
    // length wins over the body's real size. A 204 with neither chunks nor an announced length
    // gets no length header.
    const bool chunked = !reply.chunks.empty();
    if (chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (reply.announcedLength)
        head += "Content-Length: " + std::to_string(*reply.announcedLength) + "\r\n";
    else if (reply.status != 204)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    SendAll(client, head + "\r\n");
    // HEAD requests and announced-length replies get only the head. For HEAD the header still
    // gives the body's size.
    if (request->method != "HEAD" && !reply.announcedLength) {
        if (!chunked) {
            SendAll(client, reply.body);
        } else {
            for (const std::string& chunk : reply.chunks) {
                char size[32];
                // Each chunk is prefixed by its size in hex, so a 26-byte chunk goes out as "1a",
                // CRLF, the data, CRLF. The zero-size chunk then ends the body.
                std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
                SendAll(client, size + chunk + "\r\n");
            }
            SendAll(client, "0\r\n\r\n");
        }
    }
    if (reply.announcedLength) {
        // Nothing of the body comes; the client is expected to give up.
        pollfd wait {client, POLLIN, 0};
        // poll returns once the client sends data or hangs up, or after 30 s at most. Until then
        // the connection stays open with its promised body missing.
        poll(&wait, 1, 30000);
    }
    // Shutting down the write side before close sends the end of stream after all queued bytes.
    shutdown(client, SHUT_WR);
    close(client);
}

} // namespace SdkTest

// A small HTTP server on 127.0.0.1 for tests: it answers GET requests from a table of paths
// (or holds a connection open without answering, like a hanging server, or sends a body
// without end) and records the target of every request it receives.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

// One thread accepts connections and starts a worker for each, which reads one request, records
// its target, answers from the tables and closes the connection. The tables, the records, the list
// of open clients and the stop flag are shared under one mutex. The condition variable tells tests
// of new requests and hanging workers of the end. Routes have to be set before the request that
// needs them, because an unknown path gets a 404.
class LocalHttpServer {
public:
    // A response marked both hang and endless hangs. The body is used only when neither is set.
    struct Response {
        int status = 200;
        std::string body;
        bool hang = false;           // accept, read the request, never answer
        bool endless = false;        // answer with a body that never ends (no length given)
        uint64_t declaredLength = 0; // with endless: a Content-Length to claim (0: none)
    };

    LocalHttpServer() {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so several servers can run side by side;
        // getsockname below reads back which one it was.
        address.sin_port = 0;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        portNumber = ntohs(address.sin_port);
        // Started last, because the thread uses the listener and also members declared after it,
        // such as the mutex, which must exist by then.
        acceptor = std::thread([this] { acceptLoop(); });
    }

    ~LocalHttpServer() {
        {
            // The flag is set under the mutex so that a worker cannot miss it between testing it
            // and going to sleep.
            std::lock_guard<std::mutex> guard(mutex);
            stopping = true;
            // Shutting a connection down makes a worker blocked in recv or send return, which the
            // joins below depend on.
            for (int fd : openClients) {
                ::shutdown(fd, SHUT_RDWR);
            }
        }
        changed.notify_all();
        // The acceptor goes first because it alone adds workers; once it has ended, the list can
        // be walked without the lock.
        acceptor.join();
        for (std::thread& worker : workers) {
            worker.join();
        }
        ::close(listener);
    }

    // The threads hold a pointer to this object, so it must stay where it is.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void route(const std::string& path, Response response) {
        std::lock_guard<std::mutex> guard(mutex);
        routes[path] = std::move(response);
    }

    // The n-th request to the path gets the n-th response, the last one every request after
    // it; takes the place of a plain route for that path.
    void routeSequence(const std::string& path, std::vector<Response> responses) {
        // Setting a sequence again starts it from its first response. An empty one leaves the
        // plain route in force.
        std::lock_guard<std::mutex> guard(mutex);
        sequences[path] = Sequence{std::move(responses), 0};
    }

    int port() const { return portNumber; }
    std::string host() const { return "127.0.0.1:" + std::to_string(portNumber); }
    std::string url(const std::string& path) const { return "http://" + host() + path; }

    // Request targets (path and query) in the order they arrived.
    std::vector<std::string> requests() const {
        // A copy is returned, since workers may add to the list as soon as the lock is gone.
        std::lock_guard<std::mutex> guard(mutex);
        return received;
    }

    // Bytes of endless bodies handed to the network so far.
    uint64_t endlessBytesSent() const {
        std::lock_guard<std::mutex> guard(mutex);
        return endlessBytes;
    }

    // The count covers everything since the server started, not since this call: after two
    // requests, wait for 3 to catch the next one. False means the time ran out first.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return received.size() >= count; });
    }

private:
    void acceptLoop() {
        while (true) {
            {
                std::lock_guard<std::mutex> guard(mutex);
                if (stopping) {
                    return;
                }
            }
            pollfd ready{listener, POLLIN, 0};
            // The time-out of 50 ms makes the loop look at the stop flag regularly even when
            // nobody connects.
            if (::poll(&ready, 1, 50) <= 0) {
                continue;
            }
            int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            // The client is listed and its worker stored under one lock, so the worker cannot take
            // the client off the list before it is on it.
            std::lock_guard<std::mutex> guard(mutex);
            openClients.push_back(client);
            workers.emplace_back([this, client] { serve(client); });
        }
    }

    void serve(int client) {
        std::string request;
        char chunk[4096];
        // Reading stops at the blank line that ends the headers or once 64 KB have come, so a
        // request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got <= 0) {
                break;
            }
            request.append(chunk, static_cast<size_t>(got));
        }
        std::string target;
        size_t space = request.find(' ');
        if (space != std::string::npos) {
            // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6
            // characters from 4 on, "/a?x=1".
            size_t end = request.find(' ', space + 1);
            target =
                request.substr(space + 1, end == std::string::npos ? std::string::npos : end - space - 1);
        }
        Response response{404, "not found", false};
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (!target.empty()) {
                received.push_back(target);
            }
            // The target is recorded with its query but looked up without it, so "/a?x=1" finds
            // the route "/a".
            const std::string path = target.substr(0, target.find('?'));
            auto it = routes.find(path);
            auto sequence = sequences.find(path);
            if (sequence != sequences.end() && !sequence->second.responses.empty()) {
                const std::vector<Response>& responses = sequence->second.responses;
                // Two responses are given as 0, 1, 1 and so on. The test for an empty list above
                // keeps size() - 1 from wrapping round.
                response = responses[std::min(sequence->second.next++, responses.size() - 1)];
            } else if (it != routes.end()) {
                response = it->second;
            }
        }
        // Sent before the answer, so waitForRequests can return while the client is still waiting
        // for its response.
        changed.notify_all();
        if (response.hang) {
            std::unique_lock<std::mutex> lock(mutex);
            // Each new request wakes this wait too, so the flag is tested again every time.
            changed.wait(lock, [&] { return stopping; });
        } else if (response.endless) {
            std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Status\r\n";
            // The claimed length goes only into the header; the sending below does not stop there.
            if (response.declaredLength > 0) {
                head += "Content-Length: " + std::to_string(response.declaredLength) + "\r\n";
            }
            head += "Connection: close\r\n\r\n";
            const std::string chunk(16384, 'x');
            // Without MSG_NOSIGNAL a client that hangs up would raise SIGPIPE, which by default
            // ends the whole test program.
            bool open = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
            while (open) {
                {
                    std::lock_guard<std::mutex> guard(mutex);
                    if (stopping) {
                        break;
                    }
                    // Counted before the send, so the total can include a chunk still on its way.
                    endlessBytes += chunk.size();
                }
                open = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0;
            }
        } else {
            std::string reply = "HTTP/1.1 " + std::to_string(response.status) +
                                " Status\r\nContent-Length: " + std::to_string(response.body.size()) +
                                "\r\nConnection: close\r\n\r\n" + response.body;
            size_t done = 0;
            // One send may take only part of the reply, so the rest is sent from where it stopped.
            while (done < reply.size()) {
                ssize_t put = ::send(client, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
                if (put <= 0) {
                    break;
                }
                done += static_cast<size_t>(put);
            }
        }
        // Closing and removing under one lock keeps the destructor from shutting down a number the
        // system has already given to another file.
        std::lock_guard<std::mutex> guard(mutex);
        ::close(client);
        std::erase(openClients, client);
    }

    int listener = -1;
    int portNumber = 0;
    std::thread acceptor;
    std::vector<std::thread> workers;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Response> routes;
    struct Sequence {
        std::vector<Response> responses;
        size_t next = 0;
    };
    std::map<std::string, Sequence> sequences;
    std::vector<std::string> received;
    std::vector<int> openClients;
    uint64_t endlessBytes = 0;
    bool stopping = false;
};

// "127.0.0.1:port" of a port that was free a moment ago, so a connection to it is refused.
inline std::string refusingHost() {
    // The probe is bound but never listens, and it is closed before the address is returned.
    int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

} // namespace httptest

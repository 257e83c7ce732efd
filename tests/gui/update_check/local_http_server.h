// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tiny HTTP server on 127.0.0.1 for the update checks: fixed answers per request target,
// every target recorded. It serves from the test's thread, so a request is answered while that
// thread runs an event loop (a nested one of a blocking GET included).

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvoca::test {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        bool stall = false;  // read the request, never answer
    };

    LocalHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
    }

    // "http://127.0.0.1:<port>"
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    void answer(const std::string& target, Answer a) { answers_[target] = std::move(a); }

    std::vector<std::string> requests;

private:
    void serve(QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            buffers_[socket] += socket->readAll();
            const qsizetype end = buffers_[socket].indexOf("\r\n\r\n");
            if (end < 0) return;
            const QList<QByteArray> requestLine =
                buffers_[socket].left(buffers_[socket].indexOf("\r\n")).split(' ');
            buffers_.erase(socket);
            const std::string target = requestLine.size() > 1 ? requestLine[1].toStdString() : "";
            requests.push_back(target);
            const auto found = answers_.find(target);
            const Answer a = found == answers_.end() ? Answer{404, "not found"} : found->second;
            if (a.stall) return;
            const std::string reply = "HTTP/1.1 " + std::to_string(a.status) +
                                      " X\r\nContent-Type: text/plain\r\nContent-Length: " +
                                      std::to_string(a.body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + a.body;
            socket->write(reply.data(), static_cast<qint64>(reply.size()));
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    std::map<std::string, Answer> answers_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace orvoca::test

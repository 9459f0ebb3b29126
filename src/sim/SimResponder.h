#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>
#include <cstdint>
#include <queue>
#include <vector>

#include "core/protocol/PacketCodec.h"
#include "sim/SimOptions.h"

namespace tarnwick::sim {

// The simulated devices on one UDP socket: answers CMD_SCAN with one
// REPLY_DEVICE per device and CMD_SET_NETWORK for one of its MACs with the
// answer the password (or --set-answer) calls for. Answers are sent from a
// single timer-driven schedule, so thousands of jittered answers need no
// timer each. The answers waiting are bounded (SimOptions::maxQueuedAnswers,
// like the window's 100,000 rows): a flood of scans can make the simulator
// answer in part, never grow without end; what is dropped is counted on
// `errors`.
class SimResponder : public QObject {
  Q_OBJECT

 public:
  SimResponder(SimOptions options, QTextStream& log, QTextStream& errors, QObject* parent = nullptr);

  // Binds the request port. On failure returns false and fills `error`.
  bool Start(QString& error);
  quint16 Port() const;
  QString ListenAddress() const { return m_options.listenAddress; }
  const std::vector<DevicePacket>& Devices() const { return m_devices; }

  // One request as it arrived; OnReadyRead calls it for every datagram.
  void HandleDatagram(const char* data, qint64 size, const QHostAddress& sender, quint16 senderPort);
  std::size_t QueuedAnswers() const { return m_outgoing.size(); }
  quint64 DroppedAnswers() const { return m_nDropped; }

 private:
  struct Outgoing {
    qint64 dueMs = 0;
    quint64 order = 0;  // keeps equal due times in the order they were queued
    PacketBytes bytes{};
    QHostAddress to;
    bool operator>(const Outgoing& other) const {
      return dueMs != other.dueMs ? dueMs > other.dueMs : order > other.order;
    }
  };

  void OnReadyRead();
  void Handle(const DevicePacket& request, const QHostAddress& sender, quint16 senderPort);
  void HandleScan(const QHostAddress& sender, quint16 senderPort);
  void HandleSetNetwork(const DevicePacket& request, const QHostAddress& sender, quint16 senderPort);
  bool IsLocal(const QHostAddress& sender) const;
  void Queue(const DevicePacket& packet, const QHostAddress& to, qint64 delayMs);
  void SendDue();
  void Say(const QString& line);

  SimOptions m_options;
  QTextStream& m_log;
  QTextStream& m_errors;
  std::vector<DevicePacket> m_devices;
  // By m_devices: silent to scans from now on (--silent-after-change).
  std::vector<bool> m_silent;
  QUdpSocket m_socket;
  QTimer m_sendTimer;
  QElapsedTimer m_clock;
  std::priority_queue<Outgoing, std::vector<Outgoing>, std::greater<Outgoing>> m_outgoing;
  quint64 m_nQueued = 0;
  quint64 m_nDropped = 0;
  quint64 m_nDroppedSinceFull = 0;  // since the queue last filled up
  QRandomGenerator m_random{QRandomGenerator::securelySeeded()};
  std::vector<QHostAddress> m_localAddresses;
};

}  // namespace tarnwick::sim

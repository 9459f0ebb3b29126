#include "cli/Command.h"

#include "cli/Console.h"
#include "cli/TransportSession.h"

namespace tarnwick::cli {

int SessionCommand::OpenSession(const UdpEndpoints& endpoints, const QStringList& cardChoice,
                                std::unique_ptr<TransportSession>& session) {
  session = std::make_unique<TransportSession>(m_access.MakeTransport(endpoints), m_console);
  session->ChooseCards(cardChoice);
  if (session->Open()) return -1;
  m_console.Complain(session->ErrorText());
  return session->OpenFailureStatus();
}

}  // namespace tarnwick::cli

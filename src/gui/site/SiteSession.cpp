#include "gui/site/SiteSession.h"

#include <string>

#include "core/site/SiteRecord.h"

namespace tarnwick {

namespace {

QString KeyOf(std::string_view mac) { return QString::fromStdString(SiteMac(mac)); }

}  // namespace

SiteSession::SiteSession(QObject* parent) : QObject(parent) {}

SiteSession::~SiteSession() = default;

QString SiteSession::Name() const { return m_file ? m_file->Info().name : QString(); }

QString SiteSession::Path() const { return m_file ? m_file->Path() : QString(); }

bool SiteSession::ReadOnly() const { return m_file && m_file->ReadOnly(); }

void SiteSession::Adopt(std::unique_ptr<SiteFile> file) {
  if (m_file) emit siteClosing();
  m_file = std::move(file);
  ReloadPanels();
  emit siteChanged();
}

void SiteSession::ReloadPanels() {
  m_edited.clear();
  m_panels = m_file ? m_file->Panels() : std::vector<SitePanel>{};
  std::vector<std::string> macs;
  macs.reserve(m_panels.size());
  for (const SitePanel& panel : m_panels) macs.push_back(panel.mac.toStdString());
  m_roster = SiteRoster(macs);
}

const SitePanel* SiteSession::Panel(std::string_view mac) const {
  if (const std::optional<int> index = m_roster.KnownIndex(mac)) return &KnownPanel(*index);
  const auto edited = m_edited.find(KeyOf(mac));
  return edited == m_edited.end() ? nullptr : &edited->second;
}

bool SiteSession::Edit(const QString& mac, PanelField field, const QString& value, Message* error) {
  if (!m_file) return false;
  if (!m_file->EditPanel(mac, field, value)) {
    if (error != nullptr && m_file->LastError()) *error = *m_file->LastError();
    return false;
  }
  // What the file now holds, in place of what was read.
  if (std::optional<SitePanel> stored = m_file->Panel(mac)) {
    const std::string key = mac.toStdString();
    if (const std::optional<int> index = m_roster.KnownIndex(key)) {
      m_panels[static_cast<std::size_t>(*index)] = std::move(*stored);
    } else {
      m_edited[KeyOf(key)] = std::move(*stored);
    }
  }
  emit panelEdited(mac);
  return true;
}

}  // namespace tarnwick

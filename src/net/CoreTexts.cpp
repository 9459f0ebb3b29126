/*
 * Puts the core's finished English sentences into the operator's language by recognising them
 * again. TranslateCoreText splits a text into lines and sets leading blanks aside;
 * TranslateComposed then tries the forms with values in them, next the whole sentences, then the
 * nested texts and the "<text> : <code>" form, and falls back to the plain lookup in Translate.
 * The first match decides, so the order of these steps matters. Values are cut out by groups and
 * put back into the translated sentence, and a text without a translation is returned unchanged.
 */
#include "net/CoreTexts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cstddef>
#include <iterator>
#include <vector>

#include "net/WireText.h"

namespace tarnwick {

namespace {

// Part of every lookup key. The tables below repeat it as a literal because lupdate reads the
// source text and does not follow constants; if the two spellings differed, no lookup would find
// its translation.
constexpr const char* kCoreContext = "tarnwick::core";

// The core's fixed texts that reach the window, listed here for lupdate;
// the core itself has no Qt.
[[maybe_unused]] constexpr const char* kCoreTexts[] = {
    QT_TRANSLATE_NOOP("tarnwick::core", "Scan Start..."),
    QT_TRANSLATE_NOOP("tarnwick::core", "Scan End"),
    QT_TRANSLATE_NOOP("tarnwick::core", "Apply Start..."),
    QT_TRANSLATE_NOOP("tarnwick::core", "No answers can be received. Press Scan to try again."),
    QT_TRANSLATE_NOOP("tarnwick::core", "No device is selected. Scan again and select the device first."),
    QT_TRANSLATE_NOOP("tarnwick::core", "Invalid Password!"),
    QT_TRANSLATE_NOOP("tarnwick::core", "Port Mapping Error"),
    QT_TRANSLATE_NOOP("tarnwick::core", "Router Connect Error!"),
    QT_TRANSLATE_NOOP("tarnwick::core", "Error!"),
    QT_TRANSLATE_NOOP("tarnwick::core", "socket() Failure!"),
    QT_TRANSLATE_NOOP("tarnwick::core", "setsockopt() Failure!"),
    QT_TRANSLATE_NOOP("tarnwick::core", "bind() Failure!"),
    QT_TRANSLATE_NOOP("tarnwick::core", "Can't send a packet! Check a connection or network environment."),
    QT_TRANSLATE_NOOP("tarnwick::core", "Socket failed with error"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "Scan End - no device answered. Is a chosen network card on the devices' network? Does a "
                      "firewall block incoming UDP port 9001?"),
    QT_TRANSLATE_NOOP("tarnwick::core", "No network card is connected: connect a cable or choose another card."),
};

// Why a row's web page is not opened ("Not opened: <address> is ..."); the
// core appends one of these to the address.
constexpr const char* kNotOpenedTexts[] = {
    " is an address of this computer, not of a device.",
    " is not an address a device can be reached at.",
    " is a multicast address, not a device's.",
    " is the broadcast address, not a device's.",
};

// The same reasons as whole sentences, in the same order; %1 is the address.
constexpr const char* kNotOpenedSentences[] = {
    QT_TRANSLATE_NOOP("tarnwick::core", "Not opened: %1 is an address of this computer, not of a device."),
    QT_TRANSLATE_NOOP("tarnwick::core", "Not opened: %1 is not an address a device can be reached at."),
    QT_TRANSLATE_NOOP("tarnwick::core", "Not opened: %1 is a multicast address, not a device's."),
    QT_TRANSLATE_NOOP("tarnwick::core", "Not opened: %1 is the broadcast address, not a device's."),
};
// Further composed texts, for lupdate (TranslateComposed looks them up).
[[maybe_unused]] constexpr const char* kComposedTexts[] = {
    QT_TRANSLATE_NOOP("tarnwick::core", "Cannot open %1: no web browser could be started."),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "The MAC address %1 is announced by two hosts, %2 and %3: one of them is not the device, and "
                      "its values may be another host's."),
    QT_TRANSLATE_NOOP("tarnwick::core", "Scan done: %1 device(s)"),
    QT_TRANSLATE_NOOP("tarnwick::core", "Scan done: %1 device(s) on %2 network card(s)"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "%1 is outside this computer's networks (%2): its web page will not open until its address is "
                      "changed with Set Network"),
    QT_TRANSLATE_NOOP("tarnwick::core", "The request could not leave by network card %1."),
    QT_TRANSLATE_NOOP("tarnwick::core", "UDP port %1 is in use by another program"),
    QT_TRANSLATE_NOOP("tarnwick::core", "UDP port %1 needs administrator rights"),
    QT_TRANSLATE_NOOP("tarnwick::core", "UDP port %1 could not be opened"),
};

// Sentences of the Set Network checks; %1... stand for addresses, MACs and
// numbers, which stay as they are. Each is matched whole.
constexpr const char* kPatternTexts[] = {
    QT_TRANSLATE_NOOP("tarnwick::core", "The IP address 0.0.0.0 is not an address a device can be reached at."),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "The IP address 255.255.255.255 is the broadcast address, not an address a device can be "
                      "reached at."),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "The IP address %1 is a multicast address (224.0.0.0 to 239.255.255.255), not an address a "
                      "device can be reached at."),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "The IP address %1 is the network address of its subnet %2, not an address a device can be "
                      "reached at."),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "The IP address %1 is the broadcast address of its subnet %2, not an address a device can be "
                      "reached at."),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "The IP address %1 is already announced by the device %2; two devices on one address cannot "
                      "both be reached."),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "The IP address %1 is already announced by the devices %2; two devices on one address cannot "
                      "both be reached."),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "The subnet mask %1 is not contiguous: its one-bits must all come before its zero-bits."),
    QT_TRANSLATE_NOOP("tarnwick::core", "The gateway %1 is outside the subnet %2 of the IP address %3."),
    QT_TRANSLATE_NOOP("tarnwick::core", "The server port must be a whole number from 0 to 65535."),
    QT_TRANSLATE_NOOP("tarnwick::core", "The password can have at most %1 characters."),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "The IP address %1 is outside the networks of the cards the request goes out by (%2): this "
                      "computer could not reach the device there."),
    // A request whose values do not fit its fields; the field names are the core's.
    QT_TRANSLATE_NOOP("tarnwick::core", "magic is longer than %1 characters"),
    QT_TRANSLATE_NOOP("tarnwick::core", "MAC address is longer than %1 characters"),
    QT_TRANSLATE_NOOP("tarnwick::core", "IP address is longer than %1 characters"),
    QT_TRANSLATE_NOOP("tarnwick::core", "subnet mask is longer than %1 characters"),
    QT_TRANSLATE_NOOP("tarnwick::core", "gateway is longer than %1 characters"),
    QT_TRANSLATE_NOOP("tarnwick::core", "server IP is longer than %1 characters"),
    QT_TRANSLATE_NOOP("tarnwick::core", "password is longer than %1 characters"),
    QT_TRANSLATE_NOOP("tarnwick::core", "MAC address contains a NUL character"),
    QT_TRANSLATE_NOOP("tarnwick::core", "IP address contains a NUL character"),
    QT_TRANSLATE_NOOP("tarnwick::core", "subnet mask contains a NUL character"),
    QT_TRANSLATE_NOOP("tarnwick::core", "gateway contains a NUL character"),
    QT_TRANSLATE_NOOP("tarnwick::core", "server IP contains a NUL character"),
    QT_TRANSLATE_NOOP("tarnwick::core", "password contains a NUL character"),
    // Faults of a commissioning plan's file.
    QT_TRANSLATE_NOOP("tarnwick::core", "after a closing quote only a comma or the end of the line may follow"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "a quote inside a field that does not begin with one (quote the whole field and double the "
                      "quote)"),
    QT_TRANSLATE_NOOP("tarnwick::core", "a quoted field is not closed before the end of the file"),
    QT_TRANSLATE_NOOP("tarnwick::core", "unknown column '%1' in the header (the columns are %2)"),
    QT_TRANSLATE_NOOP("tarnwick::core", "the column '%1' is in the header twice (cells %2 and %3)"),
    QT_TRANSLATE_NOOP("tarnwick::core", "the column '%1' is missing from the header (it needs %2)"),
    QT_TRANSLATE_NOOP("tarnwick::core", "the MAC address is missing"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "'%1' is not a MAC address (six pairs of hex digits separated by colons or dashes, e.g. "
                      "00:1A:2B:00:00:05)"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "'%1' is not an addressing mode (DHCP or STATIC, or empty to keep the device's own)"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "'%1' is not an IPv4 address (four numbers 0 to 255 separated by dots, without leading zeros)"),
    QT_TRANSLATE_NOOP("tarnwick::core", "'%1' is not a port number (a whole number 0 to 65535)"),
    QT_TRANSLATE_NOOP("tarnwick::core", "the plan is empty: it needs the header row %1 and a row for each device"),
    QT_TRANSLATE_NOOP("tarnwick::core", "%1 cells where the header has %2"),
    QT_TRANSLATE_NOOP("tarnwick::core", "the MAC address %1 is planned in line %2 already"),
    QT_TRANSLATE_NOOP("tarnwick::core", "a plan can have at most %1 rows"),
    QT_TRANSLATE_NOOP("tarnwick::core", "the plan has a header but no rows"),
    // A plan's rows beside the devices that answered.
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "the device is to use DHCP, which gives it its address, mask and gateway: leave ip, mask and "
                      "gateway empty, or write STATIC in ipType"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "the device stays on DHCP, which gives it its address, mask and gateway: leave ip, mask and "
                      "gateway empty, or write STATIC in ipType"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "the device is a %1, a model without server settings: leave serverIp and serverPort empty"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "the IP address %1 is planned for line %2 as well; two devices on one address cannot both be "
                      "reached"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "the IP address %1 is planned for lines %2 as well; two devices on one address cannot both be "
                      "reached"),
    QT_TRANSLATE_NOOP("tarnwick::core", "not found: no device with this MAC address answered the scan"),
    QT_TRANSLATE_NOOP("tarnwick::core",
                      "devices answer for this MAC address in different spellings (%1): there is no telling which "
                      "one is meant"),
    // How a plan's row ended.
    QT_TRANSLATE_NOOP("tarnwick::core", "not sent: the run stopped before this row"),
    QT_TRANSLATE_NOOP("tarnwick::core", "not sent: the request could not be sent"),
    QT_TRANSLATE_NOOP("tarnwick::core", "applied, but the rescan could not be sent"),
    QT_TRANSLATE_NOOP("tarnwick::core", "no answer within %1; the change may or may not have been applied"),
    QT_TRANSLATE_NOOP("tarnwick::core", "applied, but the rescan shows %1"),
    QT_TRANSLATE_NOOP("tarnwick::core", "applied, but the device did not answer the rescan within %1"),
    QT_TRANSLATE_NOOP("tarnwick::core", "applied, but in the rescan only other hosts answer for the MAC address (%1)"),
    QT_TRANSLATE_NOOP("tarnwick::core", "already as planned: nothing sent"),
};

// Texts that end in another core text (a plan's column and its fault, a
// row not sent and why): the last %n is translated by itself in turn.
// Matched after the whole sentences above.
constexpr const char* kNestedTexts[] = {
    QT_TRANSLATE_NOOP("tarnwick::core", "column %1: %2"),
    QT_TRANSLATE_NOOP("tarnwick::core", "not sent: %1"),
};

// A pattern text as an expression: the text itself, each %n a group.
QRegularExpression PatternFor(const char* source) {
  // escape() comes first, so that dots, parentheses and quotes in the sentence stand for
  // themselves. Done after the replacement, it would escape the groups as well.
  QString pattern = QRegularExpression::escape(QString::fromLatin1(source));
  // escape() has made each "%1" into "\%1".
  static const QRegularExpression placeholder(QStringLiteral("\\\\%\\d"));
  // A group needs at least one character, so a sentence with an empty value does not match. It
  // takes as little as it can, so a value ends where the sentence's next words first fit. Groups
  // are numbered by position, so a source text has to name its places in the order %1, %2, %3.
  pattern.replace(placeholder, QStringLiteral("(.+?)"));
  // Anchored at both ends, so the sentence is matched whole and a place at its very end takes all
  // that is left of the line.
  return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
}

// translate() reads the key as UTF-8 and hands it back when there is no
// translation; a text with Latin-1 bytes (a device's, off the wire) would
// come back mangled, so an untranslated text is returned as it came.
QString Translate(const QString& text) {
  // Kept in a variable because translate() gets only a pointer into it. toLatin1() cannot keep
  // characters beyond U+00FF, but the key serves the lookup only; the text itself is what comes
  // back when nothing is found.
  const QByteArray key = text.toLatin1();
  const QString translated = QCoreApplication::translate(kCoreContext, key.constData());
  // Decodes the key just as translate() does when it hands it back, so both sides are mangled
  // alike. A lone byte 0xE9 becomes the replacement character on both, they compare equal, and the
  // text is returned with its é intact.
  return translated == QString::fromUtf8(key) ? text : translated;
}

// Expects one line without leading blanks, since the expressions are anchored at the start: "
// Scan 3 Items" would match none of them. The expressions are static, built when first reached and
// kept for later calls.
QString TranslateComposed(const QString& text) {
  // A composed text without a translation stays exactly as the core made it
  // (English "Scan 1 Item", "Scan 2 Items").
  const auto fill = [&text](const char* source, const QString& translated, const QString& number) {
    // Compared before the number goes in: the untranslated source, once filled, would read "Scan 3
    // Item(s)" where the core wrote "Scan 3 Items".
    return translated == QLatin1String(source) ? text : translated.arg(number);
  };
  static const QRegularExpression scanCount(QStringLiteral("^Scan (\\d+) Items?$"));
  if (const auto m = scanCount.match(text); m.hasMatch()) {
    // The literals are spelled out inside translate() because this text is in none of the tables
    // above; this call is where lupdate finds it. The same goes for the ignored answers below.
    return fill("Scan %1 Item(s)", QCoreApplication::translate("tarnwick::core", "Scan %1 Item(s)"), m.captured(1));
  }
  static const QRegularExpression dropped(QStringLiteral("^(\\d+) further answers ignored: list full$"));
  if (const auto m = dropped.match(text); m.hasMatch()) {
    return fill("%1 further answers ignored: list full",
                QCoreApplication::translate("tarnwick::core", "%1 further answers ignored: list full"),
                m.captured(1));
  }
  // Why a row's web page is not opened: the address stays as it is.
  static const QRegularExpression notOpened(QStringLiteral("^Not opened: (\\d+\\.\\d+\\.\\d+\\.\\d+)(.*)$"));
  // Group 1 is the address, group 2 all that follows it, with its leading blank. That is why the
  // entries of kNotOpenedTexts begin with a blank.
  if (const auto m = notOpened.match(text); m.hasMatch()) {
    const QByteArray reason = m.captured(2).toLatin1();
    // The index ties the two tables together: the reason found at i is worded by sentence i. A new
    // reason goes into both at the same place. A reason that is not listed leaves the loop and
    // goes on to the later forms.
    for (std::size_t i = 0; i < std::size(kNotOpenedTexts); ++i) {
      if (reason == kNotOpenedTexts[i]) {
        const char* source = kNotOpenedSentences[i];
        const QString translated = QCoreApplication::translate(kCoreContext, source);
        return translated == QLatin1String(source) ? text : translated.arg(m.captured(1));
      }
    }
  }
  static const QRegularExpression noBrowser(QStringLiteral("^Cannot open (\\S+): no web browser could be started\\.$"));
  // The address may hold anything but blanks. It is cut out as a whole, so a port or path in it
  // stays as it was.
  if (const auto m = noBrowser.match(text); m.hasMatch()) {
    return fill("Cannot open %1: no web browser could be started.",
                QCoreApplication::translate("tarnwick::core", "Cannot open %1: no web browser could be started."),
                m.captured(1));
  }
  // Two hosts answering for one MAC: the MAC and both addresses stay as they are.
  static const QRegularExpression conflict(
      QStringLiteral("^The MAC address (.*) is announced by two hosts, (\\S+) and (\\S+): one of them is not the "
                     "device, and its values may be another host's\\.$"));
  // The MAC's group may hold blanks or be empty, since a device sends what it likes there; the two
  // hosts are held to texts without blanks.
  if (const auto m = conflict.match(text); m.hasMatch()) {
    const char* source =
        "The MAC address %1 is announced by two hosts, %2 and %3: one of them is not the device, and its values "
        "may be another host's.";
    const QString translated = QCoreApplication::translate(kCoreContext, source);
    // All three values go in at once, so a "%2" inside the announced MAC stays as it is and is not
    // taken for the first host's place.
    return translated == QLatin1String(source) ? text
                                                : translated.arg(m.captured(1), m.captured(2), m.captured(3));
  }
  // The part about the cards is optional. "Scan done: 1 device" leaves group 2 empty and uses the
  // text with one place; "Scan done: 5 devices on 2 network cards" gives 5 and 2 and uses the text
  // with two.
  static const QRegularExpression scanDone(QStringLiteral("^Scan done: (\\d+) devices?(?: on (\\d+) network cards?)?$"));
  if (const auto m = scanDone.match(text); m.hasMatch()) {
    if (m.captured(2).isEmpty()) {
      return fill("Scan done: %1 device(s)", QCoreApplication::translate(kCoreContext, "Scan done: %1 device(s)"),
                  m.captured(1));
    }
    const char* source = "Scan done: %1 device(s) on %2 network card(s)";
    const QString translated = QCoreApplication::translate(kCoreContext, source);
    return translated == QLatin1String(source) ? text : translated.arg(m.captured(1), m.captured(2));
  }
  // A device outside every card's subnet: the address and the cards stay as they are.
  static const QRegularExpression outside(
      QStringLiteral("^(\\S+) is outside this computer's networks \\((.*)\\): its web page will not open until its "
                     "address is changed with Set Network$"));
  // The second group takes as much as it can, up to the last "):" that fits the sentence, so
  // parentheses within the list of cards do not cut it short.
  if (const auto m = outside.match(text); m.hasMatch()) {
    const char* source =
        "%1 is outside this computer's networks (%2): its web page will not open until its address is changed "
        "with Set Network";
    const QString translated = QCoreApplication::translate(kCoreContext, source);
    return translated == QLatin1String(source) ? text : translated.arg(m.captured(1), m.captured(2));
  }
  static const QRegularExpression cardFailure(QStringLiteral("^The request could not leave by network card (.*)\\.$"));
  // The group runs to the last full stop, so a card named "eth0.10" keeps its own dot and only the
  // sentence's is left out.
  if (const auto m = cardFailure.match(text); m.hasMatch()) {
    return fill("The request could not leave by network card %1.",
                QCoreApplication::translate(kCoreContext, "The request could not leave by network card %1."),
                m.captured(1));
  }
  // The likely cause of a failed bind, under its code.
  static const QRegularExpression portCause(
      QStringLiteral("^UDP port (\\d+) (is in use by another program|needs administrator rights|could not be opened)$"));
  if (const auto m = portCause.match(text); m.hasMatch()) {
    // The key is put together from the ending that matched: "UDP port 9001 needs administrator
    // rights" looks up "UDP port %1 needs administrator rights". A new cause therefore needs an
    // alternative in the expression and the same wording in kComposedTexts.
    const QByteArray source = QByteArrayLiteral("UDP port %1 ") + m.captured(2).toLatin1();
    const QString translated = QCoreApplication::translate(kCoreContext, source.constData());
    return translated == QString::fromLatin1(source) ? text : translated.arg(m.captured(1));
  }
  // Built in the order of kPatternTexts, one expression for each entry, so that an index found
  // here also names the source text there.
  static const std::vector<QRegularExpression> patterns = [] {
    std::vector<QRegularExpression> all;
    for (const char* source : kPatternTexts) all.push_back(PatternFor(source));
    return all;
  }();
  // The first sentence that fits wins. Where two entries could match the same text, the narrower
  // one has to stand earlier in the table.
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const auto m = patterns[i].match(text);
    if (!m.hasMatch()) continue;
    const char* source = kPatternTexts[i];
    const QString translated = QCoreApplication::translate(kCoreContext, source);
    // Ends the search even without a translation. Going on, "not sent: the run stopped before this
    // row" would reach "not sent: %1" below and could come out half translated.
    if (translated == QLatin1String(source)) return text;
    // In one pass: a device's text may hold a "%2" of its own.
    switch (m.lastCapturedIndex()) {
      // No group means a sentence without places, such as "the MAC address is missing". Since no
      // group is optional, the last index equals the number of places.
      case 0: return translated;
      case 1: return translated.arg(m.captured(1));
      case 2: return translated.arg(m.captured(1), m.captured(2));
      // Fills three places, the most any entry has. An entry with a fourth would need a case of
      // its own, or its "%4" would stay in the text.
      default: return translated.arg(m.captured(1), m.captured(2), m.captured(3));
    }
  }
  static const std::vector<QRegularExpression> nested = [] {
    std::vector<QRegularExpression> all;
    for (const char* source : kNestedTexts) all.push_back(PatternFor(source));
    return all;
  }();
  for (std::size_t i = 0; i < nested.size(); ++i) {
    // "column ipType: the MAC address is missing" gives "ipType" and "the MAC address is missing".
    // The first group stops at the first ": ", so later colons belong to the inner text.
    const auto m = nested[i].match(text);
    if (!m.hasMatch()) continue;
    const char* source = kNestedTexts[i];
    const QString translated = QCoreApplication::translate(kCoreContext, source);
    // The inner text goes through all the forms again, so a fault with values of its own is
    // recognised too. It is always shorter than the text around it, so the recursion ends.
    const QString inner = TranslateComposed(m.captured(m.lastCapturedIndex()));
    // Unchanged only when neither part has a translation. If just the inner text has one, it is
    // set into the English frame, whose places are still open here.
    if (translated == QLatin1String(source) && inner == m.captured(m.lastCapturedIndex())) return text;
    // With one group the inner text is the only value. With two, the first is a name such as a
    // column's and goes in untranslated.
    return m.lastCapturedIndex() == 1 ? translated.arg(inner) : translated.arg(m.captured(1), inner);
  }
  // "<text> : <code>" of a socket failure: the code stays as it is.
  static const QRegularExpression withCode(QStringLiteral("^(.*) : (-?\\d+)$"));
  // The first group reaches to the last " : " before a number, so "bind() Failure! : -1" gives the
  // text and "-1". It stands after the sentences above, which would otherwise lose an ending of
  // this shape to it.
  if (const auto m = withCode.match(text); m.hasMatch()) {
    // The front part goes to the plain lookup, not through the composed forms: it is expected to
    // be one of the fixed texts.
    return Translate(m.captured(1)) + QStringLiteral(" : ") + m.captured(2);
  }
  // Fixed texts such as "Scan End" arrive here, and so does whatever no form recognised; without
  // an entry it comes back as it was.
  return Translate(text);
}

}  // namespace

QString TranslateCoreText(std::string_view text) {
  // A box's text may have lines of its own (a failure, then its cause):
  // each is translated by itself.
  const QStringList lines = FromWireText(text).split(QLatin1Char('\n'));
  QStringList translated;
  for (const QString& line : lines) {
    // Counts blanks only; a tab would count as the start of the text. "  Scan 3 Items" has a lead
    // of 2: "Scan 3 Items" is translated and the two blanks are put back in front.
    qsizetype lead = 0;
    while (lead < line.size() && line.at(lead) == QLatin1Char(' ')) ++lead;
    // An empty line or one of nothing but blanks has no text to look up and is passed on as it is.
    translated << (lead == line.size() ? line : line.left(lead) + TranslateComposed(line.mid(lead)));
  }
  return translated.join(QLatin1Char('\n'));
}

}  // namespace tarnwick

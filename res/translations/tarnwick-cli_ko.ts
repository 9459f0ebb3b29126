<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>tarnwick-cli</name>
    <message>
        <source>--%1: &apos;%2&apos; is not a number of seconds (more than 0, at most 86400)</source>
        <translation>--%1: &apos;%2&apos;은(는) 초 단위 숫자가 아닙니다 (0보다 크고 86400 이하)</translation>
    </message>
    <message>
        <source>Device password: </source>
        <translation>장치 비밀번호: </translation>
    </message>
    <message>
        <source>--password-file: cannot read &apos;%1&apos;: %2</source>
        <translation>--password-file: &apos;%1&apos;을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>--password-file: &apos;%1&apos; is %2, not a regular file (give a file, or - for stdin)</source>
        <translation>--password-file: &apos;%1&apos;은(는) 일반 파일이 아니라 %2입니다 (파일을 지정하거나 표준 입력은 -)</translation>
    </message>
    <message>
        <source>a directory</source>
        <translation>디렉터리</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>이름 있는 파이프</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>장치 파일</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>소켓</translation>
    </message>
    <message>
        <source>not a plain file</source>
        <translation>일반 파일이 아닌 것</translation>
    </message>
    <message>
        <source>the environment variable </source>
        <translation>환경 변수 </translation>
    </message>
    <message>
        <source>no password: give --password-file FILE, set %1, or run on a terminal to be asked</source>
        <translation>비밀번호가 없습니다: --password-file FILE을 지정하거나, %1을(를) 설정하거나, 터미널에서 실행하여 입력하십시오</translation>
    </message>
    <message>
        <source>no password was typed</source>
        <translation>비밀번호가 입력되지 않았습니다</translation>
    </message>
    <message>
        <source>the typed password</source>
        <translation>입력한 비밀번호</translation>
    </message>
    <message>
        <source>warning: the password file &apos;%1&apos; can be read by other users (mode %2); chmod 600 it</source>
        <translation>경고: 비밀번호 파일 &apos;%1&apos;을(를) 다른 사용자가 읽을 수 있습니다 (모드 %2). chmod 600으로 바꾸십시오</translation>
    </message>
    <message>
        <source>--password-file: &apos;%1&apos; is too big for a password file</source>
        <translation>--password-file: &apos;%1&apos;은(는) 비밀번호 파일로는 너무 큽니다</translation>
    </message>
    <message>
        <source>the password file</source>
        <translation>비밀번호 파일</translation>
    </message>
    <message>
        <source>the password from %1 contains a NUL byte</source>
        <translation>%1의 비밀번호에 NUL 바이트가 들어 있습니다</translation>
    </message>
    <message>
        <source>the password from %1 is longer than %2 characters</source>
        <translation>%1의 비밀번호가 %2자보다 깁니다</translation>
    </message>
    <message>
        <source>Changing %1: %2
</source>
        <translation>%1 변경: %2
</translation>
    </message>
    <message>
        <source>. Nothing was sent.</source>
        <translation>. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>the device&apos;s MAC address is missing</source>
        <translation>장치의 MAC 주소가 없습니다</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot name a device: a MAC address is 1 to %2 single-byte characters</source>
        <translation>&apos;%1&apos;(으)로는 장치를 지정할 수 없습니다: MAC 주소는 1자에서 %2자 사이의 단일 바이트 문자입니다</translation>
    </message>
    <message>
        <source>choose exactly one of --dhcp and --static</source>
        <translation>--dhcp와 --static 중 하나만 고르십시오</translation>
    </message>
    <message>
        <source>set: more than one host answers for MAC address &apos;%1&apos;: %2. At most one of them is the device and there is no telling which. Nothing was sent.</source>
        <translation>set: 둘 이상의 호스트가 MAC 주소 &apos;%1&apos;에 응답합니다: %2. 그중 장치는 많아야 하나이며 어느 것인지 알 수 없습니다. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>no device spells its MAC address &apos;%1&apos; exactly; the device answering spells it &apos;%2&apos; (letter case counts). Nothing was sent.</source>
        <translation>MAC 주소를 정확히 &apos;%1&apos;(으)로 쓰는 장치가 없습니다. 응답한 장치는 &apos;%2&apos;(으)로 씁니다 (대소문자를 구분합니다). 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>set: no device with MAC address &apos;%1&apos; answered the scan within %2. Nothing was sent.</source>
        <translation>set: MAC 주소가 &apos;%1&apos;인 장치가 %2 안에 검색에 응답하지 않았습니다. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>the device is a %1, a model without server settings: --server-ip and --server-port cannot be used. Nothing was sent.</source>
        <translation>장치는 서버 설정이 없는 모델인 %1입니다: --server-ip와 --server-port를 쓸 수 없습니다. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>--ip, --mask and --gateway go with --static: under DHCP the DHCP server gives the device its address. Nothing was sent.</source>
        <translation>--ip, --mask, --gateway는 --static과 함께 씁니다: DHCP에서는 DHCP 서버가 장치에 주소를 줍니다. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source> Nothing was sent.</source>
        <translation> 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>the static setting would leave the device unreachable; --force sends it anyway. Nothing was sent.</source>
        <translation>이 고정 설정으로는 장치에 연결할 수 없게 됩니다. 그래도 보내려면 --force를 쓰십시오. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>cannot build the request: %1. Nothing was sent.</source>
        <translation>요청을 만들 수 없습니다: %1. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>Try &apos;%1&apos;.
</source>
        <translation>&apos;%1&apos;을(를) 실행해 보십시오.
</translation>
    </message>
    <message>
        <source>
Examples:
  tarnwick-cli listen
  tarnwick-cli listen --duration 60 --format jsonl &gt; traffic.jsonl
</source>
        <translation>
예:
  tarnwick-cli listen
  tarnwick-cli listen --duration 60 --format jsonl &gt; traffic.jsonl
</translation>
    </message>
    <message>
        <source>--format: &apos;%1&apos; is not one of table, jsonl</source>
        <translation>--format: &apos;%1&apos;은(는) table, jsonl 중 하나가 아닙니다</translation>
    </message>
    <message>
        <source>Scanning... %1 s of %2 s, %3 found</source>
        <translation>검색 중... %2초 중 %1초, %3개 찾음</translation>
    </message>
    <message>
        <source>--format: &apos;%1&apos; is not one of table, json, csv</source>
        <translation>--format: &apos;%1&apos;은(는) table, json, csv 중 하나가 아닙니다</translation>
    </message>
    <message>
        <source>Listening on port %1 for %2 s; Ctrl-C ends.
</source>
        <translation>포트 %1에서 %2초 동안 수신합니다. Ctrl-C로 끝냅니다.
</translation>
    </message>
    <message>
        <source>Listening on port %1; Ctrl-C ends.
</source>
        <translation>포트 %1에서 수신합니다. Ctrl-C로 끝냅니다.
</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>static</source>
        <translation>고정</translation>
    </message>
    <message>
        <source>--interface cannot be used with --broadcast: a request to the address given goes out once, wherever the system routes it</source>
        <translation>--interface는 --broadcast와 함께 쓸 수 없습니다: 지정한 주소로 가는 요청은 시스템이 라우팅하는 곳으로 한 번만 나갑니다</translation>
    </message>
    <message>
        <source>No usable network card (up, able to broadcast, not loopback).</source>
        <translation>사용할 수 있는 네트워크 카드가 없습니다 (켜져 있고 브로드캐스트할 수 있으며 루프백이 아닌 카드).</translation>
    </message>
    <message>
        <source>--interface: &apos;%1&apos; is not a usable network card: %2</source>
        <translation>--interface: &apos;%1&apos;은(는) 사용할 수 있는 네트워크 카드가 아닙니다: %2</translation>
    </message>
    <message>
        <source>--interface: &apos;%1&apos; is not a usable network card; the usable ones are: %2</source>
        <translation>--interface: &apos;%1&apos;은(는) 사용할 수 있는 네트워크 카드가 아닙니다. 사용할 수 있는 카드: %2</translation>
    </message>
    <message>
        <source>
Examples:
  tarnwick-cli scan
  tarnwick-cli scan --timeout 5 --format csv &gt; panels.csv
  tarnwick-cli scan --interface eth1 --format json
  tarnwick-cli scan --broadcast 192.168.1.255 --format json
</source>
        <translation>
예:
  tarnwick-cli scan
  tarnwick-cli scan --timeout 5 --format csv &gt; panels.csv
  tarnwick-cli scan --interface eth1 --format json
  tarnwick-cli scan --broadcast 192.168.1.255 --format json
</translation>
    </message>
    <message>
        <source>set: note: the device&apos;s address %1 is outside this computer&apos;s networks (%2); it can still be changed, and an address in one of them makes it reachable.</source>
        <translation>set: 알림: 장치의 주소 %1은(는) 이 컴퓨터의 네트워크(%2) 밖에 있습니다. 그래도 변경할 수 있으며, 그중 한 네트워크의 주소를 주면 연결할 수 있게 됩니다.</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>경고: %1</translation>
    </message>
    <message>
        <source>cannot encode the request: %1</source>
        <translation>요청을 인코딩할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>mode</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>mask</source>
        <translation>mask</translation>
    </message>
    <message>
        <source>gateway</source>
        <translation>gateway</translation>
    </message>
    <message>
        <source>server</source>
        <translation>server</translation>
    </message>
    <message>
        <source>port</source>
        <translation>port</translation>
    </message>
    <message>
        <source>(not found) -&gt; %1</source>
        <translation>(찾을 수 없음) -&gt; %1</translation>
    </message>
    <message>
        <source>already as planned</source>
        <translation>이미 계획대로임</translation>
    </message>
    <message>
        <source>no change</source>
        <translation>변경 없음</translation>
    </message>
    <message>
        <source>yes</source>
        <comment>confirmed</comment>
        <translation>예</translation>
    </message>
    <message>
        <source>no</source>
        <comment>not confirmed</comment>
        <translation>아니요</translation>
    </message>
    <message>
        <source>mode</source>
        <comment>a journal entry&apos;s value</comment>
        <translation>방식</translation>
    </message>
    <message>
        <source>ip</source>
        <comment>a journal entry&apos;s value</comment>
        <translation>IP</translation>
    </message>
    <message>
        <source>mask</source>
        <comment>a journal entry&apos;s value</comment>
        <translation>마스크</translation>
    </message>
    <message>
        <source>gateway</source>
        <comment>a journal entry&apos;s value</comment>
        <translation>게이트웨이</translation>
    </message>
    <message>
        <source>server</source>
        <comment>a journal entry&apos;s value</comment>
        <translation>서버</translation>
    </message>
    <message>
        <source>port</source>
        <comment>a journal entry&apos;s value</comment>
        <translation>포트</translation>
    </message>
    <message>
        <source>skipped: it has problems (see above)</source>
        <translation>건너뜀: 문제가 있습니다 (위 참조)</translation>
    </message>
    <message>
        <source>the plan file is missing</source>
        <translation>계획 파일이 없습니다</translation>
    </message>
    <message>
        <source>--report needs a file name</source>
        <translation>--report에는 파일 이름이 필요합니다</translation>
    </message>
    <message>
        <source>--report: cannot write &apos;%1&apos;: %2</source>
        <translation>--report: &apos;%1&apos;에 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Dry run: nothing was sent.
</source>
        <translation>시험 실행: 아무것도 보내지 않았습니다.
</translation>
    </message>
    <message>
        <source>apply: rows with problems: %1 (shown above). Nothing was sent; --skip-problems applies the other rows.</source>
        <translation>apply: 문제가 있는 행: %1 (위에 표시). 아무것도 보내지 않았습니다. --skip-problems를 쓰면 나머지 행을 적용합니다.</translation>
    </message>
    <message>
        <source>cannot read the plan &apos;%1&apos;: %2</source>
        <translation>계획 &apos;%1&apos;을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>the plan &apos;%1&apos; is larger than 16 MiB: not a plan</source>
        <translation>계획 &apos;%1&apos;이(가) 16 MiB보다 큽니다: 계획 파일이 아닙니다</translation>
    </message>
    <message>
        <source>%1 line %2</source>
        <translation>%1 %2번째 줄</translation>
    </message>
    <message>
        <source>faults in the plan: %1 (shown above). Nothing was sent.</source>
        <translation>계획의 오류: %1 (위에 표시). 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>apply: stopped by Ctrl-C during the scan. Nothing was sent.</source>
        <translation>apply: 검색 중에 Ctrl-C로 중지되었습니다. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC Address</translation>
    </message>
    <message>
        <source>Current -&gt; planned</source>
        <translation>Current -&gt; planned</translation>
    </message>
    <message>
        <source>problem: %1</source>
        <translation>문제: %1</translation>
    </message>
    <message>
        <source>%1: %2 to change, %3 already as planned, %4 with problems.
</source>
        <translation>%1: 바꿀 행 %2, 이미 계획대로 %3, 문제 있음 %4.
</translation>
    </message>
    <message>
        <source>Ctrl-C: stopping after the device under way...
</source>
        <translation>Ctrl-C: 진행 중인 장치 다음에 멈추는 중...
</translation>
    </message>
    <message>
        <source>%1 not sent: the run stopped.</source>
        <translation>%1 보내지 않음: 실행이 중지되었습니다.</translation>
    </message>
    <message>
        <source>%1 not applied (see above).</source>
        <translation>%1 적용되지 않음 (위 참조).</translation>
    </message>
    <message>
        <source>apply: the report &apos;%1&apos; could not be written: %2</source>
        <translation>apply: 보고서 &apos;%1&apos;을(를) 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Report written to %1
</source>
        <translation>보고서를 %1에 썼습니다
</translation>
    </message>
    <message>
        <source>[%1/%2] %3 (line %4): %5
</source>
        <translation>[%1/%2] %3 (%4번째 줄): %5
</translation>
    </message>
    <message>
        <source>warning: the password file &apos;%1&apos; can be read by other users (%2); leave only yourself in its Properties, Security tab</source>
        <translation>경고: 비밀번호 파일 &apos;%1&apos;을(를) 다른 사용자가 읽을 수 있습니다 (%2). 파일 속성의 보안 탭에 자신만 남겨 두십시오</translation>
    </message>
    <message>
        <source>check and show; no password, nothing sent</source>
        <translation>검사하고 보여 주기만 함; 비밀번호 없음, 보내지 않음</translation>
    </message>
    <message>
        <source>apply the rows without problems and skip the others</source>
        <translation>문제가 없는 행만 적용하고 나머지는 건너뜀</translation>
    </message>
    <message>
        <source>how long to wait for each device&apos;s answer (default 10)</source>
        <translation>장치마다 응답을 기다리는 시간 (기본값 10)</translation>
    </message>
    <message>
        <source>how long the scan before the run takes, and the
longest wait for a device to show its new values
(default 3)</source>
        <translation>실행 전 검색 시간이자 장치가 새 값을 보여 주기를
기다리는 가장 긴 시간 (기본값 3)</translation>
    </message>
    <message>
        <source>where requests go (default 255.255.255.255)</source>
        <translation>요청을 보낼 주소 (기본값 255.255.255.255)</translation>
    </message>
    <message>
        <source>the devices&apos; port (default 9000)</source>
        <translation>장치의 포트 (기본값 9000)</translation>
    </message>
    <message>
        <source>the local port answers arrive on (default 9001)</source>
        <translation>응답을 받을 로컬 포트 (기본값 9001)</translation>
    </message>
    <message>
        <source>this help</source>
        <translation>이 도움말</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>send by this network card only, named by the system&apos;s
name (eth0) or its IPv4 address; repeat it for more
cards. Default: every usable card (up, able to
broadcast, not loopback); `tarnwick-cli interfaces`
lists them. Not with --broadcast.</source>
        <translation>이 네트워크 카드로만 보냅니다. 시스템의 이름(eth0)
또는 IPv4 주소로 지정하며, 여러 카드는 반복해서
지정합니다. 기본값: 사용할 수 있는 모든 카드(켜져
있고 브로드캐스트할 수 있으며 루프백이 아닌 카드).
`tarnwick-cli interfaces`로 볼 수 있습니다.
--broadcast와 함께 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>Options of every command:
</source>
        <translation>모든 명령의 옵션:
</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli interfaces [--format table|json|csv]

Lists the network cards that scan and set send by: every IPv4 address of a
card that is up, able to broadcast and not loopback (point-to-point links
such as most VPNs cannot broadcast). For each: its name, its address with
the prefix length, the directed broadcast address of its subnet and the
system&apos;s interface index. Its name or its address is what --interface
takes. Opens no socket and sends nothing. When there is no such card, it
says so on stderr and ends with status 0.

</source>
        <translation>사용법: tarnwick-cli interfaces [--format table|json|csv]

scan과 set이 요청을 보내는 네트워크 카드를 나열합니다: 켜져 있고
브로드캐스트할 수 있으며 루프백이 아닌 카드의 모든 IPv4 주소입니다 (대부분의
VPN 같은 지점 간 연결은 브로드캐스트할 수 없습니다). 각 카드의 이름, 접두사
길이를 붙인 주소, 서브넷의 지정 브로드캐스트 주소, 시스템의 인터페이스 번호를
보여 줍니다. --interface에는 이름이나 주소를 씁니다. 소켓을 열지 않으며
아무것도 보내지 않습니다. 그런 카드가 없으면 표준 오류에 그렇게 알리고 상태
0으로 끝납니다.

</translation>
    </message>
    <message>
        <source>
Examples:
  tarnwick-cli interfaces
  tarnwick-cli interfaces --format json
</source>
        <translation>
예:
  tarnwick-cli interfaces
  tarnwick-cli interfaces --format json
</translation>
    </message>
    <message>
        <source>table: aligned columns (default); json: an array of
objects (name, address, prefixLength, netmask,
broadcast, index); csv: the same with a header row</source>
        <translation>table: 열을 맞춘 표 (기본값); json: 객체 배열
(name, address, prefixLength, netmask, broadcast,
index); csv: 같은 필드에 머리글 행</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli listen [--duration SEC] [--format table|jsonl] [options]

Prints every datagram that arrives on the listen port, as it arrives: time,
code, code name, sender and the record&apos;s fields. Datagrams that are not 120
bytes long are shown with their length and bytes in hex. Runs until the
duration ends or Ctrl-C. A password field is never shown, only whether it
is empty. Sends nothing.

</source>
        <translation>사용법: tarnwick-cli listen [--duration SEC] [--format table|jsonl] [옵션]

수신 포트로 들어오는 모든 데이터그램을 도착하는 대로 출력합니다: 시각,
코드, 코드 이름, 보낸 곳과 레코드의 필드. 길이가 120바이트가 아닌
데이터그램은 길이와 16진수 바이트로 표시합니다. 지정한 시간이 끝나거나
Ctrl-C를 누를 때까지 실행합니다. 비밀번호 필드는 표시하지 않고 비어 있는지만
알립니다. 아무것도 보내지 않습니다.

</translation>
    </message>
    <message>
        <source>stop after SEC seconds (default: until Ctrl-C)</source>
        <translation>SEC초 뒤에 멈춥니다 (기본값: Ctrl-C까지)</translation>
    </message>
    <message>
        <source>table: one line per datagram (default);
jsonl: one JSON object per line</source>
        <translation>table: 데이터그램마다 한 줄 (기본값);
jsonl: 한 줄에 JSON 객체 하나</translation>
    </message>
    <message>
        <source>how long to collect answers (default 3)</source>
        <translation>응답을 모으는 시간 (기본값 3)</translation>
    </message>
    <message>
        <source>table: aligned columns (default); json: an array of
objects; csv: RFC 4180 with a header row</source>
        <translation>table: 열을 맞춘 표 (기본값); json: 객체 배열;
csv: 머리글 행이 있는 RFC 4180</translation>
    </message>
    <message>
        <source>the device takes its address from a DHCP server</source>
        <translation>장치가 DHCP 서버에서 주소를 받습니다</translation>
    </message>
    <message>
        <source>the device keeps the address, mask and gateway
given here (or its current ones)</source>
        <translation>장치가 여기서 지정한 주소, 마스크, 게이트웨이를
씁니다 (지정하지 않으면 현재 값)</translation>
    </message>
    <message>
        <source>the static IP address</source>
        <translation>고정 IP 주소</translation>
    </message>
    <message>
        <source>the static subnet mask</source>
        <translation>고정 서브넷 마스크</translation>
    </message>
    <message>
        <source>the static gateway</source>
        <translation>고정 게이트웨이</translation>
    </message>
    <message>
        <source>the device&apos;s server address (models other than 1 to 3)</source>
        <translation>장치의 서버 주소 (모델 1~3 이외)</translation>
    </message>
    <message>
        <source>the device&apos;s server port (models other than 1 to 3)</source>
        <translation>장치의 서버 포트 (모델 1~3 이외)</translation>
    </message>
    <message>
        <source>read the device password from the first line of F
(- for stdin). Else it comes from the environment
variable TARNWICK_PASSWORD, else it is asked for
without echo on a terminal. Never on the command line.</source>
        <translation>F의 첫 줄에서 장치 비밀번호를 읽습니다 (표준 입력은
-). 없으면 환경 변수 TARNWICK_PASSWORD에서, 그것도
없으면 터미널에서 화면에 표시하지 않고 묻습니다.
명령줄에서는 받지 않습니다.</translation>
    </message>
    <message>
        <source>how long to wait for the device&apos;s answer (default 10)</source>
        <translation>장치의 응답을 기다리는 시간 (기본값 10)</translation>
    </message>
    <message>
        <source>how long to look for the device (default 3); the scan
runs all of it, to see every device and every host
that answers; the rescan after the change ends as
soon as the device&apos;s own address shows the values
sent (shown from the new address only, it runs all
of it)</source>
        <translation>장치를 찾는 시간 (기본값 3). 응답하는 모든 장치와
호스트를 보기 위해 검색은 이 시간을 모두 쓰고,
변경 뒤의 재검색은 장치의 원래 주소가 보낸 값을
보이는 즉시 끝납니다 (새 주소에서만 보이면 이 시간을
모두 씁니다)</translation>
    </message>
    <message>
        <source>send a static setting even when it would leave the
device unreachable (address 0.0.0.0, the network or
broadcast address of its subnet, an address another
device announced, odd mask, an address outside the
network of the card the device answered on, ...)</source>
        <translation>장치에 연결할 수 없게 되는 고정 설정도 보냅니다
(주소 0.0.0.0, 서브넷의 네트워크 주소나 브로드캐스트
주소, 다른 장치가 알린 주소, 이상한 마스크, 장치가
응답한 카드의 네트워크 밖에 있는 주소 등)</translation>
    </message>
    <message>
        <source>time from one scan to the next (default 15, at least
0.2); each scan listens for all of it</source>
        <translation>한 검색에서 다음 검색까지의 시간 (기본값 15, 최소
0.2). 각 검색은 이 시간 내내 응답을 받습니다</translation>
    </message>
    <message>
        <source>table: one line per event (default); json: one JSON
object per line: time, event, the fields of scan&apos;s
JSON, and before (changed, back) or lastSeen (offline)</source>
        <translation>table: 사건마다 한 줄 (기본값); json: 한 줄에 JSON
객체 하나: time, event, scan의 JSON 필드, 그리고
before (changed, back) 또는 lastSeen (offline)</translation>
    </message>
    <message>
        <source>--interval: &apos;%1&apos; is too short: scans at least 0.2 s apart</source>
        <translation>--interval: &apos;%1&apos;은(는) 너무 짧습니다: 검색 간격은 최소 0.2초입니다</translation>
    </message>
    <message>
        <source>--format: &apos;%1&apos; is not one of table, json</source>
        <translation>--format: &apos;%1&apos;은(는) table, json 중 하나가 아닙니다</translation>
    </message>
    <message>
        <source>Watching for %1 s, a scan every %2 s; Ctrl-C ends.
</source>
        <translation>%1초 동안 %2초마다 검색하며 지켜봅니다. Ctrl-C로 끝냅니다.
</translation>
    </message>
    <message>
        <source>Watching, a scan every %1 s; Ctrl-C ends.
</source>
        <translation>%1초마다 검색하며 지켜봅니다. Ctrl-C로 끝냅니다.
</translation>
    </message>
    <message>
        <source>write one CSV line per row, one value per cell: line,
mac, status, the planned cells, the values before
and after, answer, confirmed, note (also after a
dry run, a stop for problems, or Ctrl-C)</source>
        <translation>행마다 CSV 한 줄을 씀, 칸마다 값 하나: line, mac,
status, 계획한 칸, 이전과 이후 값, answer,
confirmed, note (시험 실행, 문제로 멈춤, Ctrl-C
뒤에도)</translation>
    </message>
    <message>
        <source>run the rows of a report written by --report that
were not applied (refused, skipped, not confirmed,
not reached), with the planned values it holds</source>
        <translation>--report로 쓴 보고서에서 적용되지 않은 행(거절,
건너뜀, 확인 안 됨, 도달하지 않음)을 보고서에 담긴
계획 값으로 다시 실행</translation>
    </message>
    <message>
        <source>send rows whose address is outside this computer&apos;s
networks (panels prepared on the bench with their
site addresses); without it such rows stop the run</source>
        <translation>주소가 이 컴퓨터의 네트워크 밖에 있는 행도 보냄
(현장 주소로 작업대에서 준비하는 패널); 없으면 그런
행이 실행을 멈춤</translation>
    </message>
    <message>
        <source>send an empty password to every device; without it
an empty password (file or variable) is refused</source>
        <translation>빈 비밀번호를 모든 장치에 보냄; 없으면 빈
비밀번호(파일 또는 변수)를 거부함</translation>
    </message>
    <message>
        <source>the device password, as for set: the first line of
F (- for stdin), else TARNWICK_PASSWORD, else asked
without echo on a terminal. One for every device.
The first &quot;Invalid Password!&quot; stops the run before
the next device: a typed password is asked whether
to retype it, skip the device or stop; a password
from a file or TARNWICK_PASSWORD stops (status 11).</source>
        <translation>장치 비밀번호, set과 같음: F의 첫 줄 (- 는 표준
입력), 없으면 TARNWICK_PASSWORD, 없으면 터미널에서
화면에 보이지 않게 물음. 모든 장치에 하나.
첫 &quot;Invalid Password!&quot;에서 다음 장치 전에 멈춤:
입력한 비밀번호면 다시 입력, 이 장치 건너뛰기,
중지 중에서 묻고, 파일이나 TARNWICK_PASSWORD의
비밀번호면 멈춤 (상태 11).</translation>
    </message>
    <message>
        <source>--only-failed needs a report file</source>
        <translation>--only-failed에는 보고서 파일이 필요합니다</translation>
    </message>
    <message>
        <source>give a plan file or --only-failed REPORT, not both</source>
        <translation>계획 파일과 --only-failed REPORT 중 하나만 지정하십시오</translation>
    </message>
    <message>
        <source>apply: the password is empty and would go to %1. Nothing was sent; --empty-password sends it.</source>
        <translation>apply: 비밀번호가 비어 있으며 %1에 보내집니다. 아무것도 보내지 않았습니다. --empty-password를 주면 보냅니다.</translation>
    </message>
    <message>
        <source>apply: %1 outside this computer&apos;s networks (shown above). Nothing was sent; --outside-networks sends them, for panels prepared on the bench.</source>
        <translation>apply: %1이(가) 이 컴퓨터의 네트워크 밖에 있습니다 (위에 표시). 아무것도 보내지 않았습니다. 작업대에서 준비하는 패널이면 --outside-networks로 보냅니다.</translation>
    </message>
    <message>
        <source>outside: %1</source>
        <translation>네트워크 밖: %1</translation>
    </message>
    <message>
        <source>%1 (line %2)</source>
        <translation>%1(%2번째 줄)</translation>
    </message>
    <message>
        <source>%1 answered &quot;Invalid Password!&quot;. [r]etype the password (for this device and the rest), [s]kip this device, or s[t]op? </source>
        <translation>%1이(가) &quot;Invalid Password!&quot;로 응답했습니다. 비밀번호 다시 입력 [r] (이 장치와 나머지), 이 장치 건너뛰기 [s], 중지 [t]? </translation>
    </message>
    <message>
        <source>apply: the password is empty; --empty-password sends an empty one.</source>
        <translation>apply: 비밀번호가 비어 있습니다. --empty-password를 주면 빈 비밀번호를 보냅니다.</translation>
    </message>
    <message>
        <source>Run the rows left with: tarnwick-cli apply --only-failed %1</source>
        <translation>남은 행 실행: tarnwick-cli apply --only-failed %1</translation>
    </message>
    <message>
        <source>Run the plan again with the right password: rows applied already are left alone.</source>
        <translation>올바른 비밀번호로 계획을 다시 실행하십시오: 이미 적용된 행은 그대로 둡니다.</translation>
    </message>
    <message>
        <source>apply: %1 answered &quot;Invalid Password!&quot;: stopped before the next device, so the password goes to no other. %2</source>
        <translation>apply: %1이(가) &quot;Invalid Password!&quot;로 응답했습니다: 비밀번호가 다른 장치로 가지 않도록 다음 장치 전에 멈췄습니다. %2</translation>
    </message>
    <message>
        <source>write the handover report as a PDF: site, date,
version, network cards, each row&apos;s values before
and after, answer and confirmation, and every
device of the plan (also after a dry run, a stop
for problems, or Ctrl-C)</source>
        <translation>인수인계 보고서를 PDF로 씁니다: 현장, 날짜, 버전,
네트워크 카드, 각 행의 이전 값과 이후 값, 응답과
확인, 계획의 모든 장치 (시험 실행, 문제로 인한
중지, Ctrl-C 뒤에도)</translation>
    </message>
    <message>
        <source>the site&apos;s name in the handover report (default: the
plan file&apos;s name without its suffix)</source>
        <translation>인수인계 보고서에 쓸 현장 이름 (기본값: 확장자를
뺀 계획 파일 이름)</translation>
    </message>
    <message>
        <source>--report-pdf needs a file name</source>
        <translation>--report-pdf에는 파일 이름이 필요합니다</translation>
    </message>
    <message>
        <source>--site names the site of --report-pdf; give both</source>
        <translation>--site는 --report-pdf의 현장 이름입니다. 둘 다 지정하십시오</translation>
    </message>
    <message>
        <source>--site needs a name</source>
        <translation>--site에는 이름이 필요합니다</translation>
    </message>
    <message>
        <source>--report-pdf: cannot write &apos;%1&apos;: %2</source>
        <translation>--report-pdf: &apos;%1&apos;을(를) 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>apply: no --site given: the handover report names the site &apos;%1&apos; after the plan file.
</source>
        <translation>apply: --site가 없습니다: 인수인계 보고서는 계획 파일 이름을 따라 현장 이름을 &apos;%1&apos;(으)로 씁니다.
</translation>
    </message>
    <message>
        <source>apply: the handover report &apos;%1&apos; could not be written: %2</source>
        <translation>apply: 인수인계 보고서 &apos;%1&apos;을(를) 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Handover report written to %1
</source>
        <translation>인수인계 보고서를 %1에 썼습니다
</translation>
    </message>
    <message>
        <source>from %1, also announced by %2</source>
        <translation>보낸 호스트 %1, 같은 MAC을 알린 다른 호스트 %2</translation>
    </message>
    <message>
        <source>cannot write the output (%1)</source>
        <translation>출력을 쓸 수 없습니다 (%1)</translation>
    </message>
    <message numerus="yes">
        <source>%n device(s)</source>
        <translation>
            <numerusform>장치 %n대</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s)</source>
        <translation>
            <numerusform>%n개 행</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n further answer(s) ignored: list full
</source>
        <translation>
            <numerusform>목록이 가득 차서 응답 %n개를 더 무시했습니다
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n datagram(s) received
</source>
        <translation>
            <numerusform>데이터그램 %n개를 받았습니다
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) found
</source>
        <translation>
            <numerusform>장치 %n개를 찾았습니다
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) found on %1
</source>
        <translation>
            <numerusform>%1로 장치 %n개를 찾았습니다
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n network card(s)</source>
        <translation>
            <numerusform>네트워크 카드 %n개</numerusform>
        </translation>
    </message>
    <message>
        <source>No</source>
        <translation>번호</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP 주소</translation>
    </message>
    <message>
        <source>IP Type</source>
        <translation>IP 방식</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>장치 모델</translation>
    </message>
    <message>
        <source>Server IP</source>
        <translation>서버 IP</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>인터페이스</translation>
    </message>
    <message>
        <source>Reachable</source>
        <translation>연결 가능</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>브로드캐스트</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>인덱스</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n row(s) have their planned values.</source>
        <translation>
            <numerusform>%n개 행 중 %1개가 계획한 값을 갖습니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) known, as many as a watch keeps: new MACs from now on are only counted</source>
        <translation>
            <numerusform>장치 %n개를 알고 있어 감시가 담는 최대치입니다: 이제부터 새 MAC은 개수만 셉니다</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n answer(s) dropped by this computer (its receive buffer was full): no device sent offline in this scan</source>
        <translation>
            <numerusform>이 컴퓨터가 응답 %n개를 버렸습니다 (수신 버퍼가 가득 참): 이번 검색에서는 아무 장치도 오프라인으로 보지 않습니다</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) seen</source>
        <translation>
            <numerusform>본 장치 %n개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n scan(s); %1, %2 offline at the end.
</source>
        <translation>
            <numerusform>검색 %n번; %1, 끝날 때 오프라인 %2개.
</numerusform>
        </translation>
    </message>
    <message>
        <source>give every device of a CSV plan its planned addresses, one at
a time, each confirmed by a rescan</source>
        <translation>CSV 계획의 모든 장치에 계획한 주소를 한 대씩 주고, 각각
재검색으로 확인합니다</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 또는 %2</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli COMMAND [options]

Finds the access-control panels on the local network and changes their
network settings, without a window.

Commands:
</source>
        <translation>사용법: tarnwick-cli 명령 [옵션]

로컬 네트워크에서 출입 통제 패널을 찾아 창 없이 네트워크 설정을
변경합니다.

명령:
</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (%2)</source>
        <translation>알 수 없는 명령 &apos;%1&apos; (%2)</translation>
    </message>
    <message>
        <source>list the network cards requests go out by</source>
        <translation>요청을 내보내는 네트워크 카드를 나열합니다</translation>
    </message>
    <message>
        <source>print every datagram that arrives on the listen port</source>
        <translation>수신 포트로 들어오는 모든 데이터그램을 출력합니다</translation>
    </message>
    <message>
        <source>list every device that answers (table, JSON or CSV)</source>
        <translation>응답하는 모든 장치를 나열합니다 (표, JSON 또는 CSV)</translation>
    </message>
    <message>
        <source>change one device&apos;s addressing (DHCP or static, server)</source>
        <translation>한 장치의 주소 설정을 변경합니다 (DHCP 또는 고정, 서버)</translation>
    </message>
    <message>
        <source>scan every interval and tell which devices appear, change
their addressing, go offline or come back</source>
        <translation>주기마다 검색하여 나타나거나, 주소 설정이 바뀌거나,
오프라인이 되거나, 돌아온 장치를 알립니다</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli apply PLAN.csv [--dry-run] [--report FILE] [--skip-problems]
                          [--report-pdf FILE [--site NAME]]
                          [--site-file FILE [--operator NAME]]
                          [--password-file F] [--timeout SEC] [--scan-timeout SEC]
                          [--empty-password] [--outside-networks] [options]
       tarnwick-cli apply --only-failed REPORT.csv [the same options]

Gives the devices of a commissioning plan their planned addresses. PLAN.csv
has the header row mac,ipType,ip,mask,gateway,serverIp,serverPort (any order,
any letter case) and one row per device; an empty cell keeps the device&apos;s
current value. mac is six pairs of hex digits separated by colons or dashes;
ipType is DHCP or STATIC, in any letter case. RFC 4180 CSV (quoted cells,
CRLF or LF), UTF-8 with or without a byte order mark. Every fault of the
file is shown with its line, and nothing is sent.

Scans once and shows, for each row, what it changes and what stands in its
way: no device with the MAC, two hosts answering for it, a static setting
that would leave the device unreachable (as set checks it), an address
planned twice or kept by a device outside the plan, server values for a
model without them. Any such problem stops it before anything is sent.
Then it asks once for the password and changes the devices one at a time,
each waiting for its answer and confirmed by a rescan. A device leaving an
address goes before the device that takes it, and that one is not sent
while the first, not confirmed, still holds the address; a device that
shows the planned values already is left alone. Ctrl-C stops after the
device under way.

With --site-file, the run and every row sent go into the site file&apos;s
journal as each ends, and a plan&apos;s optional door and location columns give
the panel of an applied row its door and location there. The handover
report names the site of the site file when --site is left out. A write to
the site file that fails stops the run after the device under way.

</source>
        <translation>사용법: tarnwick-cli apply PLAN.csv [--dry-run] [--report FILE] [--skip-problems]
                          [--report-pdf FILE [--site NAME]]
                          [--site-file FILE [--operator NAME]]
                          [--password-file F] [--timeout SEC] [--scan-timeout SEC]
                          [--empty-password] [--outside-networks] [옵션]
       tarnwick-cli apply --only-failed REPORT.csv [같은 옵션]

설치 계획의 장치들에 계획한 주소를 줍니다. PLAN.csv에는 머리글 행
mac,ipType,ip,mask,gateway,serverIp,serverPort (순서와 대소문자는 자유)와
장치마다 한 행이 있습니다. 빈 칸은 장치의 현재 값을 그대로 둡니다. mac은
콜론이나 대시로 구분한 16진수 두 자리 여섯 쌍이고, ipType은 DHCP 또는
STATIC입니다 (대소문자 무관). RFC 4180 CSV (따옴표 칸, CRLF 또는 LF),
바이트 순서 표시가 있거나 없는 UTF-8. 파일의 모든 오류를 줄 번호와 함께
보여 주며, 아무것도 보내지 않습니다.

한 번 검색한 뒤 각 행이 무엇을 바꾸는지, 무엇이 가로막는지 보여 줍니다:
그 MAC의 장치가 없음, 두 호스트가 응답함, 장치에 연결할 수 없게 만드는
고정 설정 (set과 같은 검사), 두 번 계획된 주소나 계획 밖 장치가 쓰는 주소,
서버 값이 없는 모델의 서버 값. 이런 문제가 하나라도 있으면 아무것도 보내기
전에 멈춥니다. 그다음 비밀번호를 한 번 묻고 장치를 한 대씩 바꾸며, 각각
응답을 기다리고 재검색으로 확인합니다. 주소를 내놓는 장치가 그 주소를
받을 장치보다 먼저 바뀌고, 먼저 바뀐 장치가 확인되지 않아 아직 그 주소를
쓰고 있으면 받을 장치에는 보내지 않습니다. 이미 계획한 값을 가진 장치는
그대로 둡니다.
Ctrl-C를 누르면 진행 중인 장치 다음에 멈춥니다.

--site-file을 주면 실행과 보낸 모든 행이 각각 끝나는 대로 현장 파일의
기록에 남고, 계획에 선택 열 door와 location이 있으면 적용된 행의 패널이
현장 파일에서 그 출입문과 위치를 받습니다. --site를 주지 않으면 인수인계
보고서는 현장 파일의 현장 이름을 씁니다. 현장 파일에 쓰지 못하면 진행 중인
장치 다음에 실행을 멈춥니다.

</translation>
    </message>
    <message>
        <source>
Exit status: 0 every row&apos;s device has its planned values (with --dry-run:
every row passes the checks), 1 socket failure, 2 usage error, a plan file
with faults or a report that cannot be written, 8 rows have problems and
nothing was sent, 9 not every row was applied (refused, no answer, not
confirmed, or skipped), 10 stopped by Ctrl-C before every row was done,
11 stopped at a device&apos;s &quot;Invalid Password!&quot; (rerun the rows left with
--only-failed REPORT), 14 the site file cannot be opened or written (nothing
sent, or the run stopped there).

A plan:
  mac,ipType,ip,mask,gateway,serverIp,serverPort
  00:1A:2B:00:00:01,STATIC,10.20.1.11,255.255.255.0,10.20.1.1,10.20.1.250,20100
  00:1A:2B:00:00:02,DHCP,,,,,
  00:1A:2B:00:00:03,,10.20.1.13,,,,

Examples:
  tarnwick-cli apply site-a.csv --dry-run
  tarnwick-cli apply site-a.csv --report site-a-done.csv --password-file ~/.panel-pass
  tarnwick-cli apply --only-failed site-a-done.csv --report site-a-rest.csv
</source>
        <translation>
종료 상태: 0 모든 행의 장치가 계획한 값을 가짐 (--dry-run이면: 모든 행이
검사를 통과함), 1 소켓 실패, 2 사용법 오류, 오류가 있는 계획 파일이나 쓸 수
없는 보고서, 8 문제가 있는 행이 있어 아무것도 보내지 않음, 9 적용되지 않은
행이 있음 (거절, 응답 없음, 확인 안 됨, 건너뜀), 10 모든 행을 마치기 전에
Ctrl-C로 중지됨, 11 장치의 &quot;Invalid Password!&quot;에서 멈춤 (남은 행은
--only-failed REPORT로 다시 실행), 14 현장 파일을 열거나 쓸 수 없음
(아무것도 보내지 않았거나, 실행이 거기서 멈춤).

계획 예:
  mac,ipType,ip,mask,gateway,serverIp,serverPort
  00:1A:2B:00:00:01,STATIC,10.20.1.11,255.255.255.0,10.20.1.1,10.20.1.250,20100
  00:1A:2B:00:00:02,DHCP,,,,,
  00:1A:2B:00:00:03,,10.20.1.13,,,,

예:
  tarnwick-cli apply site-a.csv --dry-run
  tarnwick-cli apply site-a.csv --report site-a-done.csv --password-file ~/.panel-pass
  tarnwick-cli apply --only-failed site-a-done.csv --report site-a-rest.csv
</translation>
    </message>
    <message>
        <source>Nothing was sent.</source>
        <translation>아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>
  tarnwick-cli COMMAND --help   the command&apos;s options, with examples
  tarnwick-cli --version        the version

Exit status: 0 success, 1 socket failure, 2 usage error, 4 the device refused
the change, 5 no answer, 6 more than one host answers for the MAC, 7 the
change is not confirmed by a rescan, 8 the plan has problems and nothing was
sent, 9 not every row of the plan was applied, 10 stopped by Ctrl-C, 11 a
plan run stopped at a device&apos;s &quot;Invalid Password!&quot;, 12 the listen port is
held by another program, 13 the output could not be written (a full disk),
14 the site file cannot be created, opened or written, 15 an entry of the
site file&apos;s journal does not fit its chain.

Examples:
  tarnwick-cli scan --format json
  tarnwick-cli interfaces
  tarnwick-cli set 00:1A:2B:00:00:01 --dhcp --password-file ~/.panel-pass
  tarnwick-cli apply site-a.csv --dry-run
  tarnwick-cli watch --interval 5
  tarnwick-cli site show north-wing.tarnwick
  tarnwick-cli listen --duration 30
</source>
        <translation>
  tarnwick-cli 명령 --help      명령의 옵션과 예
  tarnwick-cli --version        버전

종료 상태: 0 성공, 1 소켓 오류, 2 사용법 오류, 4 장치가 변경을 거부함,
5 응답 없음, 6 둘 이상의 호스트가 MAC에 응답함, 7 재검색으로 변경이
확인되지 않음, 8 계획에 문제가 있어 아무것도 보내지 않음, 9 계획의 모든
행이 적용되지는 않음, 10 Ctrl-C로 중지됨, 11 계획 실행이 장치의
&quot;Invalid Password!&quot;에서 멈춤, 12 다른 프로그램이 수신 포트를 쓰고
있음, 13 출력을 쓸 수 없음 (디스크가 가득 참), 14 현장 파일을 만들거나
열거나 쓸 수 없음, 15 현장 파일 기록의 항목이 체인에 맞지 않음.

예:
  tarnwick-cli scan --format json
  tarnwick-cli interfaces
  tarnwick-cli set 00:1A:2B:00:00:01 --dhcp --password-file ~/.panel-pass
  tarnwick-cli apply site-a.csv --dry-run
  tarnwick-cli watch --interval 5
  tarnwick-cli site show north-wing.tarnwick
  tarnwick-cli listen --duration 30
</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli scan [--timeout SEC] [--format table|json|csv]
                         [--site-file FILE [--operator NAME]]
                         [--interface NAME|ADDR]... [options]

Broadcasts the scan request at once and twice more during the timeout, by
every usable network card (or by those --interface names), and lists every
device that answers, one line per MAC address (the newest answer wins), in
numeric order of the IP address. Each line also shows the network card whose
subnet holds the device&apos;s address (Interface) and whether this computer can
reach the device (Reachable: yes, no, or unknown when no card is known). The
number of devices found goes to stderr. At most 100000 devices are listed;
answers for further MACs are counted on stderr. CSV written to a file or pipe
puts an apostrophe before a field that begins with = + - @, tab or CR, so a
spreadsheet does not run it as a formula. With --site-file, every device
found goes into the site file as a panel seen: its values, the time and
the card it answered on (exit status 14 when it cannot be written).

</source>
        <translation>사용법: tarnwick-cli scan [--timeout SEC] [--format table|json|csv]
                         [--site-file FILE [--operator NAME]]
                         [--interface NAME|ADDR]... [옵션]

검색 요청을 곧바로, 그리고 제한 시간 동안 두 번 더 사용할 수 있는 모든
네트워크 카드로(또는 --interface로 지정한 카드로) 브로드캐스트하고, 응답하는
모든 장치를 MAC 주소마다 한 줄씩(가장 최근 응답 기준) IP 주소의 숫자 순서로
나열합니다. 각 줄에는 장치의 주소가 속한 서브넷의 네트워크 카드(Interface)와
이 컴퓨터가 장치에 연결할 수 있는지(Reachable: yes, no, 알려진 카드가 없으면
unknown)도 표시합니다. 찾은 장치 수는 표준 오류로 출력합니다. 장치는 최대
100000개까지 나열하며, 그 밖의 MAC에 대한 응답은 표준 오류에 개수만 알립니다.
파일이나 파이프로 쓰는 CSV는 = + - @, 탭 또는 CR로 시작하는 필드 앞에
아포스트로피를 붙여 스프레드시트가 수식으로 실행하지 않게 합니다.
--site-file을 주면 찾은 모든 장치가 확인된 패널로 현장 파일에 들어갑니다:
그 값, 시각, 응답한 카드 (쓸 수 없으면 종료 상태 14).

</translation>
    </message>
    <message>
        <source>
The values to be sent are shown before the password is asked for. Two hosts
answering for MAC stop it before anything is sent. Answers to the change
count only from the device&apos;s address (or the static address asked for), and
a rescan confirms that the device now shows the values sent. When those two
addresses contradict each other (one answers &quot;applied&quot;, the other a failure;
or the new address shows the values sent and the old one its old values),
both are named and the change is not confirmed. A device whose address is
outside this computer&apos;s networks gets a note on stderr; it can still be
changed.

Exit status: 0 applied and confirmed, 1 socket failure, 2 usage error or
refused value, 4 the device refused the change, 5 no answer (device not
found or silent), 6 two hosts answer for MAC (nothing sent), 7 not
confirmed: applied but the rescan does not show the values sent, or the
device&apos;s two addresses contradict each other, 14 the site file cannot be
opened or written (nothing sent, or the change not journalled).

Examples:
  tarnwick-cli set 00:1A:2B:00:00:01 --dhcp --password-file ~/.panel-pass
  TARNWICK_PASSWORD=... tarnwick-cli set 00:1A:2B:00:00:01 --static \
      --ip 192.168.1.50 --mask 255.255.255.0 --gateway 192.168.1.1 \
      --server-ip 192.168.1.10 --server-port 20000
</source>
        <translation>
보낼 값은 비밀번호를 묻기 전에 표시됩니다. 두 호스트가 MAC에 응답하면 아무것도
보내기 전에 멈춥니다. 변경에 대한 응답은 장치의 주소(또는 요청한 고정 주소)에서
온 것만 인정하며, 재검색으로 장치가 보낸 값을 표시하는지 확인합니다. 그 두 주소가
서로 어긋나면 (하나는 &quot;적용&quot;, 다른 하나는 실패로 응답하거나, 새 주소는 보낸 값을,
옛 주소는 옛 값을 알리면) 둘 다 밝히고 변경은 확인되지 않은 것으로 합니다. 주소가
이 컴퓨터의 네트워크 밖에 있는 장치는 표준 오류에 알림이 나오지만, 변경할 수
있습니다.

종료 상태: 0 적용 및 확인됨, 1 소켓 오류, 2 사용법 오류 또는 거부된 값,
4 장치가 변경을 거부함, 5 응답 없음 (장치를 찾지 못했거나 응답하지 않음),
6 두 호스트가 MAC에 응답함 (보내지 않음), 7 확인되지 않음: 적용되었지만
재검색에서 보낸 값이 보이지 않거나, 장치의 두 주소가 서로 어긋남, 14 현장
파일을 열거나 쓸 수 없음 (아무것도 보내지 않았거나, 변경이 기록되지 않음).

예:
  tarnwick-cli set 00:1A:2B:00:00:01 --dhcp --password-file ~/.panel-pass
  TARNWICK_PASSWORD=... tarnwick-cli set 00:1A:2B:00:00:01 --static \
      --ip 192.168.1.50 --mask 255.255.255.0 --gateway 192.168.1.1 \
      --server-ip 192.168.1.10 --server-port 20000
</translation>
    </message>
    <message>
        <source>the site file&apos;s path is missing</source>
        <translation>현장 파일의 경로가 없습니다</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli site create FILE --name NAME [--operator NAME]
       tarnwick-cli site import FILE DOORS.csv [--operator NAME]
       tarnwick-cli site show FILE [--format table|json|csv]
       tarnwick-cli site journal FILE [--format table|json] [--mac MAC] [--since TIME]
       tarnwick-cli site verify FILE

A site file is one SQLite file per site (suffix .tarnwick) that the window and
tarnwick-cli both read and write. It holds the site&apos;s name, every panel ever
seen, by MAC address, with its door, location and notes and the values last
seen, and a journal of every change: when, by whom, on which computer, the
values before and after, the device&apos;s answer and whether the rescan confirmed
it. The journal is a chain of SHA-256 hashes (see site verify). No password is
ever stored. scan and watch record the panels they see into it, set and apply
every change they send: their option --site-file FILE.

Subcommands:
</source>
        <translation>사용법: tarnwick-cli site create FILE --name NAME [--operator NAME]
       tarnwick-cli site import FILE DOORS.csv [--operator NAME]
       tarnwick-cli site show FILE [--format table|json|csv]
       tarnwick-cli site journal FILE [--format table|json] [--mac MAC] [--since TIME]
       tarnwick-cli site verify FILE

현장 파일은 현장마다 하나인 SQLite 파일(확장자 .tarnwick)로, 창 프로그램과
tarnwick-cli가 함께 읽고 씁니다. 현장 이름, 지금까지 확인된 모든 패널(MAC
주소별, 출입문, 위치, 메모와 마지막으로 확인된 값), 그리고 모든 변경의 기록
(언제, 누가, 어느 컴퓨터에서, 변경 전후의 값, 장치의 응답, 재검색으로
확인되었는지)을 담습니다. 기록은 SHA-256 해시의 체인입니다 (site verify
참고). 비밀번호는 절대 저장하지 않습니다. scan과 watch는 확인한 패널을,
set과 apply는 보낸 모든 변경을 이 파일에 남깁니다: 그 옵션 --site-file FILE.

하위 명령:
</translation>
    </message>
    <message>
        <source>
  tarnwick-cli site SUBCOMMAND --help   the subcommand&apos;s options

</source>
        <translation>
  tarnwick-cli site 하위명령 --help   하위 명령의 옵션

</translation>
    </message>
    <message>
        <source>
Exit status: 0 success, 2 usage error or a door list with faults (nothing
imported), 14 the site file cannot be created, opened or written (the message
says why), 15 site verify: an entry of the journal does not fit the chain.

Examples:
  tarnwick-cli site create north-wing.tarnwick --name &quot;North Wing&quot;
  tarnwick-cli site import north-wing.tarnwick doors.csv
  tarnwick-cli scan --site-file north-wing.tarnwick
  tarnwick-cli site show north-wing.tarnwick --format json
  tarnwick-cli site journal north-wing.tarnwick --since 2027-01-04
  tarnwick-cli site verify north-wing.tarnwick
</source>
        <translation>
종료 상태: 0 성공, 2 사용법 오류 또는 오류가 있는 출입문 목록 (아무것도
가져오지 않음), 14 현장 파일을 만들거나 열거나 쓸 수 없음 (메시지가 이유를
알림), 15 site verify: 기록의 항목이 체인에 맞지 않음.

예:
  tarnwick-cli site create north-wing.tarnwick --name &quot;North Wing&quot;
  tarnwick-cli site import north-wing.tarnwick doors.csv
  tarnwick-cli scan --site-file north-wing.tarnwick
  tarnwick-cli site show north-wing.tarnwick --format json
  tarnwick-cli site journal north-wing.tarnwick --since 2027-01-04
  tarnwick-cli site verify north-wing.tarnwick
</translation>
    </message>
    <message>
        <source>unknown subcommand &apos;%1&apos; (%2)</source>
        <translation>알 수 없는 하위 명령 &apos;%1&apos; (%2)</translation>
    </message>
    <message>
        <source>the subcommand is missing (%1)</source>
        <translation>하위 명령이 없습니다 (%1)</translation>
    </message>
    <message>
        <source>keep a site file: its panels by door, and a journal of
every change (create, import, show, journal, verify)</source>
        <translation>현장 파일 관리: 출입문별 패널과 모든 변경의 기록
(create, import, show, journal, verify)</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli site create FILE --name NAME [--operator NAME]

Makes a new site file at FILE for the site NAME; its journal begins with
its creation. A path that exists already (a site file or anything else) is
refused and left as it is. The suffix .tarnwick is the usual one.

</source>
        <translation>사용법: tarnwick-cli site create FILE --name NAME [--operator NAME]

FILE에 현장 NAME의 새 현장 파일을 만듭니다. 기록은 파일을 만든 항목으로
시작합니다. 이미 있는 경로(현장 파일이든 다른 무엇이든)는 거부하고 그대로
둡니다. 보통 확장자는 .tarnwick입니다.

</translation>
    </message>
    <message>
        <source>
Exit status: 0 created, 2 usage error, 14 the file could not be created
(the path exists, or the folder cannot be written).

Example:
  tarnwick-cli site create north-wing.tarnwick --name &quot;North Wing&quot;
</source>
        <translation>
종료 상태: 0 만들었음, 2 사용법 오류, 14 파일을 만들 수 없음 (경로가 이미
있거나, 폴더에 쓸 수 없음).

예:
  tarnwick-cli site create north-wing.tarnwick --name &quot;North Wing&quot;
</translation>
    </message>
    <message>
        <source>the site&apos;s name (required)</source>
        <translation>현장 이름 (필수)</translation>
    </message>
    <message>
        <source>--name: the site&apos;s name is missing</source>
        <translation>--name: 현장 이름이 없습니다</translation>
    </message>
    <message>
        <source>Site file %1 created for the site &apos;%2&apos;.
</source>
        <translation>현장 &apos;%2&apos;의 현장 파일 %1을(를) 만들었습니다.
</translation>
    </message>
    <message>
        <source>a new site file for the site NAME</source>
        <translation>현장 NAME의 새 현장 파일</translation>
    </message>
    <message>
        <source>who the site file&apos;s journal names for what this
writes (default: the login name)</source>
        <translation>이 명령이 쓰는 내용에 대해 현장 파일의 기록에
남을 작업자 이름 (기본값: 로그인 이름)</translation>
    </message>
    <message>
        <source>--operator: the operator&apos;s name is empty</source>
        <translation>--operator: 작업자 이름이 비어 있습니다</translation>
    </message>
    <message>
        <source>record into this site file (tarnwick-cli site create
makes one): the panels seen, and a journal entry for
every change sent. Opened before anything is sent;
one that cannot be written stops the command</source>
        <translation>이 현장 파일에 남깁니다 (tarnwick-cli site create로
만듭니다): 확인한 패널, 보낸 모든 변경의 기록 항목.
아무것도 보내기 전에 열며, 쓸 수 없는 파일이면
명령이 멈춥니다</translation>
    </message>
    <message>
        <source>--site-file: the site file&apos;s path is empty</source>
        <translation>--site-file: 현장 파일의 경로가 비어 있습니다</translation>
    </message>
    <message>
        <source>--operator goes with --site-file: it names who the journal records, and there is no journal without a site file</source>
        <translation>--operator는 --site-file과 함께 씁니다: 기록에 남을 작업자를 정하는 것이며, 현장 파일 없이는 기록도 없습니다</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>출입문</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Last Seen</source>
        <translation>마지막 확인</translation>
    </message>
    <message>
        <source>Last Change</source>
        <translation>마지막 변경</translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation>확인됨</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>메모</translation>
    </message>
    <message>
        <source>Seq</source>
        <translation>순번</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>시각</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>작업자</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>종류</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>실행</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>결과</translation>
    </message>
    <message>
        <source>What</source>
        <translation>내용</translation>
    </message>
    <message>
        <source>
Exit status: 0 imported, 2 usage error or a door list with faults (nothing
imported), 14 the site file cannot be opened or written.

A door list:
  mac,door,location,notes
  00:1A:2B:00:00:01,214,&quot;North Wing, 2nd floor&quot;,reader left of the door
  00:1A:2B:00:00:02,215,&quot;North Wing, 2nd floor&quot;,

Example:
  tarnwick-cli site import north-wing.tarnwick doors.csv
</source>
        <translation>
종료 상태: 0 가져왔음, 2 사용법 오류 또는 오류가 있는 출입문 목록 (아무것도
가져오지 않음), 14 현장 파일을 열거나 쓸 수 없음.

출입문 목록 예:
  mac,door,location,notes
  00:1A:2B:00:00:01,214,&quot;North Wing, 2nd floor&quot;,reader left of the door
  00:1A:2B:00:00:02,215,&quot;North Wing, 2nd floor&quot;,

예:
  tarnwick-cli site import north-wing.tarnwick doors.csv
</translation>
    </message>
    <message>
        <source>the door list (a CSV file) is missing</source>
        <translation>출입문 목록(CSV 파일)이 없습니다</translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>아무것도 가져오지 않았습니다.</translation>
    </message>
    <message numerus="yes">
        <source>Doors of %n panel(s) imported from %1.
</source>
        <translation>
            <numerusform>%1에서 패널 %n개의 출입문을 가져왔습니다.
</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot read the door list &apos;%1&apos;: %2</source>
        <translation>출입문 목록 &apos;%1&apos;을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>the door list &apos;%1&apos; is larger than 16 MiB: not a door list</source>
        <translation>출입문 목록 &apos;%1&apos;이(가) 16 MiB보다 큽니다: 출입문 목록이 아닙니다</translation>
    </message>
    <message>
        <source>faults in the door list: %1 (shown above). Nothing was imported.</source>
        <translation>출입문 목록의 오류: %1 (위에 표시). 아무것도 가져오지 않았습니다.</translation>
    </message>
    <message>
        <source>door, location and notes per MAC from a CSV door list</source>
        <translation>CSV 출입문 목록에서 MAC별 출입문, 위치, 메모 가져오기</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli site journal FILE [--format table|json] [--mac MAC]
                                 [--since TIME]

Lists the journal of the site file FILE, in the order it was written: an
entry for each change sent (set, a plan&apos;s row), each plan run as a whole,
each door, location or note edited, the file&apos;s creation and each import.
JSON has the keys seq, time (ISO 8601 with the offset from UTC), operator,
computer, kind (change, run, edit, create, import), mac, door, before and
after (objects with ipType, ip, mask, gateway, serverIp, serverPort), answer
(the device&apos;s answer code), confirmed, run (the number of the run an entry
belongs to) and hash; what an entry does not have is null. Reads the file
only.

</source>
        <translation>사용법: tarnwick-cli site journal FILE [--format table|json] [--mac MAC]
                                 [--since TIME]

현장 파일 FILE의 기록을 쓰인 순서대로 나열합니다: 보낸 변경마다 (set, 계획의
행), 계획 실행 전체마다, 편집한 출입문, 위치, 메모마다, 파일을 만든 것과
가져오기마다 항목이 하나씩 있습니다. JSON의 키는 seq, time (UTC 기준 오프셋이
있는 ISO 8601), operator, computer, kind (change, run, edit, create, import),
mac, door, before와 after (ipType, ip, mask, gateway, serverIp, serverPort가
있는 객체), answer (장치의 응답 코드), confirmed, run (항목이 속한 실행의
번호), hash입니다. 항목에 없는 것은 null입니다. 파일은 읽기만 합니다.

</translation>
    </message>
    <message>
        <source>
Exit status: 0 listed (also none), 2 usage error, 14 the site file cannot be
read.

Examples:
  tarnwick-cli site journal north-wing.tarnwick
  tarnwick-cli site journal north-wing.tarnwick --mac 00-1a-2b-00-00-05
  tarnwick-cli site journal north-wing.tarnwick --since 2027-01-04 --format json
</source>
        <translation>
종료 상태: 0 나열함 (없을 때도), 2 사용법 오류, 14 현장 파일을 읽을 수 없음.

예:
  tarnwick-cli site journal north-wing.tarnwick
  tarnwick-cli site journal north-wing.tarnwick --mac 00-1a-2b-00-00-05
  tarnwick-cli site journal north-wing.tarnwick --since 2027-01-04 --format json
</translation>
    </message>
    <message>
        <source>table: aligned columns (default); json: an array of
objects</source>
        <translation>table: 열을 맞춘 표 (기본값); json: 객체 배열</translation>
    </message>
    <message>
        <source>only this panel&apos;s entries (six pairs of hex digits
separated by colons or dashes, any letter case)</source>
        <translation>이 패널의 항목만 (콜론이나 대시로 구분한 16진수
두 자리 여섯 쌍, 대소문자 무관)</translation>
    </message>
    <message>
        <source>only the entries from this time on: an ISO 8601 date
(2027-01-04) or date and time (2027-01-04T14:30,
local time unless it ends in Z or an offset)</source>
        <translation>이 시각 이후의 항목만: ISO 8601 날짜 (2027-01-04)
또는 날짜와 시각 (2027-01-04T14:30, Z나 오프셋으로
끝나지 않으면 현지 시각)</translation>
    </message>
    <message>
        <source>--mac: &apos;%1&apos; is not a MAC address (six pairs of hex digits separated by colons or dashes)</source>
        <translation>--mac: &apos;%1&apos;은(는) MAC 주소가 아닙니다 (콜론이나 대시로 구분한 16진수 두 자리 여섯 쌍)</translation>
    </message>
    <message>
        <source>--since: &apos;%1&apos; is not an ISO 8601 date (2027-01-04) or date and time (2027-01-04T14:30, 2027-01-04T14:30:00+01:00)</source>
        <translation>--since: &apos;%1&apos;은(는) ISO 8601 날짜 (2027-01-04)나 날짜와 시각 (2027-01-04T14:30, 2027-01-04T14:30:00+01:00)이 아닙니다</translation>
    </message>
    <message>
        <source>the journal: every change, run, edit and import, in order</source>
        <translation>기록: 모든 변경, 실행, 편집, 가져오기를 순서대로</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli site show FILE [--format table|json|csv]

Lists every panel the site file FILE knows, by MAC address: its door,
location and notes, its model and the values a scan last saw (mode,
address, mask, gateway, server), the card it answered on, when it was last
seen, and its newest change: when, and whether the rescan confirmed it.
JSON has the keys mac, door, location, notes, model, modelName, ipType, ip,
mask, gateway, serverIp, serverPort, interface, lastSeen, lastChange and
confirmed (times in ISO 8601 with the offset from UTC); what was never
seen is null. CSV has the same columns. Reads the file only; the number of
panels goes to stderr.

</source>
        <translation>사용법: tarnwick-cli site show FILE [--format table|json|csv]

현장 파일 FILE이 아는 모든 패널을 MAC 주소별로 나열합니다: 출입문, 위치,
메모, 모델과 검색에서 마지막으로 확인된 값 (방식, 주소, 마스크, 게이트웨이,
서버), 응답한 카드, 마지막으로 확인된 시각, 그리고 가장 최근의 변경 (언제,
재검색으로 확인되었는지). JSON의 키는 mac, door, location, notes, model,
modelName, ipType, ip, mask, gateway, serverIp, serverPort, interface,
lastSeen, lastChange, confirmed입니다 (시각은 UTC 기준 오프셋이 있는 ISO
8601). 한 번도 확인되지 않은 것은 null입니다. CSV의 열도 같습니다. 파일은
읽기만 하며, 패널 수는 표준 오류로 출력합니다.

</translation>
    </message>
    <message>
        <source>
Exit status: 0 shown, 2 usage error, 14 the site file cannot be read.

Examples:
  tarnwick-cli site show north-wing.tarnwick
  tarnwick-cli site show north-wing.tarnwick --format csv &gt; as-built.csv
</source>
        <translation>
종료 상태: 0 나열함, 2 사용법 오류, 14 현장 파일을 읽을 수 없음.

예:
  tarnwick-cli site show north-wing.tarnwick
  tarnwick-cli site show north-wing.tarnwick --format csv &gt; as-built.csv
</translation>
    </message>
    <message numerus="yes">
        <source>%n panel(s) in the site &apos;%1&apos;
</source>
        <translation>
            <numerusform>현장 &apos;%1&apos;의 패널 %n개
</numerusform>
        </translation>
    </message>
    <message>
        <source>every panel of the site (table, JSON or CSV)</source>
        <translation>현장의 모든 패널 (표, JSON 또는 CSV)</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli site verify FILE

Checks the journal of the site file FILE: each entry holds the SHA-256 of
the entry before it and of its own content, so an entry changed, removed
or put in afterwards breaks the chain from there on. Prints, a line each,
&quot;entries: N&quot; and &quot;head: HASH&quot; (the newest entry&apos;s hash, which the
handover report carries), and for a broken chain &quot;firstBad: SEQ&quot;, the
first entry that does not fit. A whole chain proves that the journal is
the one whose head was handed over, not who wrote it: anyone can write a
new chain from start to end, and only the head printed then tells it
apart. Reads the file only.

</source>
        <translation>사용법: tarnwick-cli site verify FILE

현장 파일 FILE의 기록을 검사합니다: 각 항목은 앞 항목과 자신의 내용에 대한
SHA-256을 담고 있어, 나중에 바뀌거나 지워지거나 끼워 넣은 항목이 있으면
거기서부터 체인이 끊어집니다. 한 줄씩 &quot;entries: N&quot;과 &quot;head: HASH&quot;(가장 최근
항목의 해시로, 인수인계 보고서에 실립니다)를 출력하고, 체인이 끊어졌으면
맞지 않는 첫 항목인 &quot;firstBad: SEQ&quot;도 출력합니다. 온전한 체인은 그 기록이
머리를 넘겨준 바로 그 기록임을 증명할 뿐, 누가 썼는지는 증명하지 않습니다:
누구든 처음부터 끝까지 새 체인을 쓸 수 있으며, 그때 출력해 둔 머리만이 둘을
가려냅니다. 파일은 읽기만 합니다.

</translation>
    </message>
    <message>
        <source>
Exit status: 0 every entry fits, 2 usage error, 14 the site file cannot be
read, 15 an entry does not fit the chain.

Example:
  tarnwick-cli site verify north-wing.tarnwick
</source>
        <translation>
종료 상태: 0 모든 항목이 맞음, 2 사용법 오류, 14 현장 파일을 읽을 수 없음,
15 항목이 체인에 맞지 않음.

예:
  tarnwick-cli site verify north-wing.tarnwick
</translation>
    </message>
    <message numerus="yes">
        <source>The journal&apos;s %n entry(s) fit one chain.
</source>
        <translation>
            <numerusform>기록의 항목 %n개가 하나의 체인으로 이어집니다.
</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: journal entry %2 does not fit the chain: it, or the entry before it, was changed, removed or put in after it was written.</source>
        <translation>%1: 기록 항목 %2이(가) 체인에 맞지 않습니다: 이 항목이나 그 앞의 항목이 기록된 뒤에 바뀌었거나, 지워졌거나, 끼워 넣어졌습니다.</translation>
    </message>
    <message>
        <source>check the journal&apos;s chain of hashes and print its head</source>
        <translation>기록의 해시 체인을 검사하고 그 머리를 출력</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli watch [--interval SEC] [--for SEC] [--format table|json]
                          [--site-file FILE [--operator NAME]]
                          [--interface NAME|ADDR]... [options]

Scans again and again, one scan every interval, until Ctrl-C or the end of
--for, and prints a line for each thing that happens to a device: appeared
(it answers for the first time), changed (its mode, address, mask, gateway
or server; old -&gt; new), offline (no answer for three scans in a row; with
the time it was last seen), back (it answers again after it was offline),
conflict (a second host announces the same MAC: a copied or a spoofed panel;
from then on its lines name who sent them). The first scan shows every
device as appeared. A device is known by its MAC address. Each line holds
the time (ISO 8601 with milliseconds and the offset from UTC), the event,
the MAC, the IP address, the model and what changed.
Two lines are the watch&apos;s own: full (it knows 100000 devices, as many as it
keeps; further new MACs are only counted, once at the end), lost (this
computer dropped answers, its receive buffer full: nobody is sent offline
in that scan).
With --site-file, each scan&apos;s panels go into the site file as panels seen
(a write that fails ends the watch with status 14).

</source>
        <translation>사용법: tarnwick-cli watch [--interval SEC] [--for SEC] [--format table|json]
                          [--site-file FILE [--operator NAME]]
                          [--interface NAME|ADDR]... [옵션]

Ctrl-C를 누르거나 --for 시간이 끝날 때까지 주기마다 한 번씩 검색을 되풀이하고,
장치에 일어난 일마다 한 줄을 출력합니다: appeared (처음 응답함), changed
(방식, 주소, 마스크, 게이트웨이 또는 서버가 바뀜; 이전 -&gt; 새 값), offline
(검색 세 번 연속 응답 없음; 마지막으로 본 시각과 함께), back (오프라인이었다가
다시 응답함), conflict (다른 호스트가 같은 MAC을 알림: 복제되었거나 위장한
패널; 그 뒤로 그 장치의 줄에는 보낸 호스트가 나옵니다). 첫 검색에서는 모든
장치가 appeared로 나옵니다. 장치는 MAC 주소로 구분합니다. 각 줄에는 시각
(밀리초와 UTC 기준 오프셋이 있는 ISO 8601), 사건, MAC, IP 주소, 모델과 바뀐
내용이 있습니다.
감시 자체의 줄이 둘 있습니다: full (감시가 담는 최대치인 장치 100000개를 알고
있음; 그 뒤의 새 MAC은 개수만 세어 끝에 한 번 알림), lost (이 컴퓨터가 수신
버퍼가 가득 차 응답을 버림: 그 검색에서는 아무 장치도 오프라인이 되지 않음).
--site-file을 주면 검색마다 확인한 패널이 현장 파일에 들어갑니다 (쓰지 못하면
감시가 종료 상태 14로 끝납니다).

</translation>
    </message>
    <message>
        <source>
Exit status: 0 stopped by Ctrl-C or at the end of --for, 1 socket failure,
2 usage error, 14 the site file cannot be opened or written.

Examples:
  tarnwick-cli watch
  tarnwick-cli watch --interval 5 --format json &gt; site.jsonl
  tarnwick-cli watch --for 600 --interface eth1
</source>
        <translation>
종료 상태: 0 Ctrl-C로 또는 --for 시간이 끝나 멈춤, 1 소켓 오류,
2 사용법 오류, 14 현장 파일을 열거나 쓸 수 없음.

예:
  tarnwick-cli watch
  tarnwick-cli watch --interval 5 --format json &gt; site.jsonl
  tarnwick-cli watch --for 600 --interface eth1
</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli site import FILE DOORS.csv [--operator NAME]

Gives the panels of the site file FILE their door, location and notes from
a door list: a CSV file with the header mac,door,location,notes (mac is
required, the others as needed; any order, any letter case; &apos;,&apos; or &apos;;&apos;
between the cells, as a plan is read) and a row per panel. A panel the
site does not know yet is added; a column the list lacks leaves that text
of the panel as it is. Other columns are named on stderr and left out.
Every fault of the list is shown with its line, and then nothing is
imported. The import is one entry of the journal.

</source>
        <translation>사용법: tarnwick-cli site import FILE DOORS.csv [--operator NAME]

출입문 목록에서 현장 파일 FILE의 패널에 출입문, 위치, 메모를 줍니다. 출입문
목록은 머리글 mac,door,location,notes (mac은 필수, 나머지는 필요한 만큼;
순서와 대소문자는 자유; 계획을 읽을 때처럼 칸 사이는 &apos;,&apos; 또는 &apos;;&apos;)와 패널마다
한 행이 있는 CSV 파일입니다. 현장이 아직 모르는 패널은 추가합니다. 목록에
없는 열은 패널의 그 내용을 그대로 둡니다. 다른 열은 표준 오류에 이름을 알리고
건너뜁니다. 목록의 모든 오류를 줄 번호와 함께 보여 주며, 그러면 아무것도
가져오지 않습니다. 가져오기는 기록의 항목 하나입니다.

</translation>
    </message>
    <message>
        <source>Usage: tarnwick-cli set MAC (--dhcp | --static [--ip A] [--mask M] [--gateway G])
                        [--server-ip S] [--server-port P] [--password-file F]
                        [--timeout SEC] [--scan-timeout SEC] [--force]
                        [--site-file FILE [--operator NAME]]
                        [--interface NAME|ADDR]... [options]

Scans, finds the device whose MAC address is exactly MAC (letter case counts),
and sends it one change request. What the options leave out is taken from the
device&apos;s current values, as the Set Network dialog shows them. Models 1 to 3
(Dovrel, Kestin, Morvath) have no server settings: they get server 0.0.0.0
port 20000. Every value is checked before anything is sent. With --site-file,
the panels the scan saw go into the site file, and the change goes into its
journal as the device answers and again once the rescan has ended: the values
before and after, the device&apos;s answer and whether the rescan confirmed it
(never the password).

</source>
        <translation>사용법: tarnwick-cli set MAC (--dhcp | --static [--ip A] [--mask M] [--gateway G])
                        [--server-ip S] [--server-port P] [--password-file F]
                        [--timeout SEC] [--scan-timeout SEC] [--force]
                        [--site-file FILE [--operator NAME]]
                        [--interface NAME|ADDR]... [옵션]

검색하여 MAC 주소가 정확히 MAC인 장치를 찾고(대소문자를 구분합니다) 변경
요청을 한 번 보냅니다. 옵션으로 지정하지 않은 값은 네트워크 설정 대화 상자에
표시되는 것처럼 장치의 현재 값을 씁니다. 모델 1~3(Dovrel, Kestin, Morvath)은
서버 설정이 없어 서버 0.0.0.0, 포트 20000을 받습니다. 보내기 전에 모든 값을
검사합니다. --site-file을 주면 검색에서 확인한 패널이 현장 파일에 들어가고,
변경은 장치가 응답할 때와 재검색이 끝난 뒤 다시 그 기록에 남습니다: 변경 전후의
값, 장치의 응답, 재검색으로 확인되었는지 (비밀번호는 남기지 않습니다).

</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>MessageTexts</name>
    <message numerus="yes">
        <source>Scan %n Item(s)</source>
        <translation>
            <numerusform>%n개 항목 검색됨</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n further answers ignored: list full</source>
        <translation>
            <numerusform>목록이 가득 차서 응답 %n개를 무시했습니다</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s)</source>
        <translation>
            <numerusform>장치 %n개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n network card(s)</source>
        <translation>
            <numerusform>네트워크 카드 %n개</numerusform>
        </translation>
    </message>
    <message>
        <source>Scan done: %1</source>
        <translation>검색 완료: %1</translation>
    </message>
    <message>
        <source>Scan done: %1 on %2</source>
        <translation>검색 완료: %2에서 %1</translation>
    </message>
    <message>
        <source>Scan Start...</source>
        <translation>검색 시작...</translation>
    </message>
    <message>
        <source>Apply Start...</source>
        <translation>적용 시작...</translation>
    </message>
    <message>
        <source>No answers can be received. Press Scan to try again.</source>
        <translation>응답을 받을 수 없습니다. 다시 시도하려면 검색을 누르십시오.</translation>
    </message>
    <message>
        <source>No device is selected. Scan again and select the device first.</source>
        <translation>선택된 장치가 없습니다. 다시 검색한 뒤 먼저 장치를 선택하십시오.</translation>
    </message>
    <message>
        <source>Not opened: %1 is an address of this computer, not of a device.</source>
        <translation>열지 않음: %1은(는) 장치가 아니라 이 컴퓨터의 주소입니다.</translation>
    </message>
    <message>
        <source>Not opened: %1 is not an address a device can be reached at.</source>
        <translation>열지 않음: %1은(는) 장치에 연결할 수 있는 주소가 아닙니다.</translation>
    </message>
    <message>
        <source>Not opened: %1 is a multicast address, not a device&apos;s.</source>
        <translation>열지 않음: %1은(는) 장치의 주소가 아니라 멀티캐스트 주소입니다.</translation>
    </message>
    <message>
        <source>Not opened: %1 is the broadcast address, not a device&apos;s.</source>
        <translation>열지 않음: %1은(는) 장치의 주소가 아니라 브로드캐스트 주소입니다.</translation>
    </message>
    <message>
        <source>Cannot open %1: no web browser could be started.</source>
        <translation>%1을(를) 열 수 없습니다: 웹 브라우저를 시작할 수 없습니다.</translation>
    </message>
    <message>
        <source>The MAC address %1 is announced by two hosts, %2 and %3: one of them is not the device, and its values may be another host&apos;s.</source>
        <translation>MAC 주소 %1을(를) 두 호스트 %2와(과) %3이(가) 알리고 있습니다. 그중 하나는 이 장치가 아니며, 그 값은 다른 호스트의 것일 수 있습니다.</translation>
    </message>
    <message>
        <source>%1 is outside this computer&apos;s networks (%2): its web page will not open until its address is changed with Set Network</source>
        <translation>%1은(는) 이 컴퓨터의 네트워크(%2) 밖에 있습니다: 네트워크 설정으로 주소를 바꾸기 전에는 웹 페이지가 열리지 않습니다</translation>
    </message>
    <message>
        <source>%1 is outside the network of the card it answered on (%2): its web page will not open until its address is changed with Set Network</source>
        <translation>%1은(는) 장치가 응답한 네트워크 카드의 네트워크(%2) 밖에 있습니다: 네트워크 설정으로 주소를 바꾸기 전에는 웹 페이지가 열리지 않습니다</translation>
    </message>
    <message>
        <source>Invalid Password!</source>
        <translation>비밀번호가 틀렸습니다!</translation>
    </message>
    <message>
        <source>Port Mapping Error</source>
        <translation>포트 매핑 오류</translation>
    </message>
    <message>
        <source>Router Connect Error!</source>
        <translation>라우터 연결 오류!</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>오류!</translation>
    </message>
    <message>
        <source>socket() Failure!</source>
        <translation>socket() 실패!</translation>
    </message>
    <message>
        <source>setsockopt() Failure!</source>
        <translation>setsockopt() 실패!</translation>
    </message>
    <message>
        <source>bind() Failure!</source>
        <translation>bind() 실패!</translation>
    </message>
    <message>
        <source>Can&apos;t send a packet! Check a connection or network environment.</source>
        <translation>패킷을 보낼 수 없습니다! 연결이나 네트워크 환경을 확인하십시오.</translation>
    </message>
    <message>
        <source>Socket failed with error</source>
        <translation>소켓 오류가 발생했습니다</translation>
    </message>
    <message>
        <source>The request could not leave by network card %1.</source>
        <translation>요청을 네트워크 카드 %1(으)로 보낼 수 없었습니다.</translation>
    </message>
    <message>
        <source>No network card is connected: connect a cable or choose another card.</source>
        <translation>연결된 네트워크 카드가 없습니다: 케이블을 연결하거나 다른 카드를 고르십시오.</translation>
    </message>
    <message>
        <source>UDP port %1 is in use by another program</source>
        <translation>UDP 포트 %1을(를) 다른 프로그램이 사용하고 있습니다</translation>
    </message>
    <message>
        <source>UDP port %1 is in use by another program: %2 (process %3)</source>
        <translation>UDP 포트 %1을(를) 다른 프로그램이 사용하고 있습니다: %2 (프로세스 %3)</translation>
    </message>
    <message>
        <source>UDP port %1 needs administrator rights</source>
        <translation>UDP 포트 %1에는 관리자 권한이 필요합니다</translation>
    </message>
    <message>
        <source>UDP port %1 could not be opened</source>
        <translation>UDP 포트 %1을(를) 열 수 없습니다</translation>
    </message>
    <message>
        <source>The server port must be a whole number from 0 to 65535.</source>
        <translation>서버 포트는 0에서 65535 사이의 정수여야 합니다.</translation>
    </message>
    <message>
        <source>The password can have at most %1 characters.</source>
        <translation>비밀번호는 최대 %1자까지 쓸 수 있습니다.</translation>
    </message>
    <message>
        <source>The IP address 0.0.0.0 is not an address a device can be reached at.</source>
        <translation>IP 주소 0.0.0.0은 장치에 연결할 수 있는 주소가 아닙니다.</translation>
    </message>
    <message>
        <source>The IP address 255.255.255.255 is the broadcast address, not an address a device can be reached at.</source>
        <translation>IP 주소 255.255.255.255는 브로드캐스트 주소이며, 장치에 연결할 수 있는 주소가 아닙니다.</translation>
    </message>
    <message>
        <source>The IP address %1 is a multicast address (224.0.0.0 to 239.255.255.255), not an address a device can be reached at.</source>
        <translation>IP 주소 %1은(는) 멀티캐스트 주소(224.0.0.0~239.255.255.255)이며, 장치에 연결할 수 있는 주소가 아닙니다.</translation>
    </message>
    <message>
        <source>The IP address %1 is the network address of its subnet %2, not an address a device can be reached at.</source>
        <translation>IP 주소 %1은(는) 서브넷 %2의 네트워크 주소이며, 장치에 연결할 수 있는 주소가 아닙니다.</translation>
    </message>
    <message>
        <source>The IP address %1 is the broadcast address of its subnet %2, not an address a device can be reached at.</source>
        <translation>IP 주소 %1은(는) 서브넷 %2의 브로드캐스트 주소이며, 장치에 연결할 수 있는 주소가 아닙니다.</translation>
    </message>
    <message>
        <source>The subnet mask %1 is not contiguous: its one-bits must all come before its zero-bits.</source>
        <translation>서브넷 마스크 %1이(가) 연속되지 않습니다: 1인 비트가 모두 0인 비트보다 앞에 와야 합니다.</translation>
    </message>
    <message>
        <source>The gateway %1 is outside the subnet %2 of the IP address %3.</source>
        <translation>게이트웨이 %1이(가) IP 주소 %3의 서브넷 %2 밖에 있습니다.</translation>
    </message>
    <message>
        <source>The IP address %1 is outside the network of the card the device answered on (%2): the request leaves by that card only, and this computer could not reach the device there.</source>
        <translation>IP 주소 %1은(는) 장치가 응답한 카드의 네트워크(%2) 밖에 있습니다: 요청은 그 카드로만 나가며, 이 컴퓨터는 그 주소의 장치에 연결할 수 없습니다.</translation>
    </message>
    <message>
        <source>The network card the device answered on (%1) is gone, or not among the cards requests go out by now. The request carries the password in clear text and leaves by that card only: nothing was sent. Scan again.</source>
        <translation>장치가 응답한 네트워크 카드(%1)가 없어졌거나 지금 요청을 내보내는 카드 가운데 없습니다. 요청에는 비밀번호가 평문으로 들어 있어 그 카드로만 나갑니다: 아무것도 보내지 않았습니다. 다시 검색하십시오.</translation>
    </message>
    <message>
        <source>It is not known which network card the device answered on. The request carries the password in clear text and leaves by that card only: nothing was sent. Scan again.</source>
        <translation>장치가 어느 네트워크 카드로 응답했는지 알 수 없습니다. 요청에는 비밀번호가 평문으로 들어 있어 그 카드로만 나갑니다: 아무것도 보내지 않았습니다. 다시 검색하십시오.</translation>
    </message>
    <message>
        <source>magic is longer than %1 characters</source>
        <translation>magic이(가) %1자보다 깁니다</translation>
    </message>
    <message>
        <source>MAC address is longer than %1 characters</source>
        <translation>MAC 주소가 %1자보다 깁니다</translation>
    </message>
    <message>
        <source>IP address is longer than %1 characters</source>
        <translation>IP 주소가 %1자보다 깁니다</translation>
    </message>
    <message>
        <source>subnet mask is longer than %1 characters</source>
        <translation>서브넷 마스크가 %1자보다 깁니다</translation>
    </message>
    <message>
        <source>gateway is longer than %1 characters</source>
        <translation>게이트웨이가 %1자보다 깁니다</translation>
    </message>
    <message>
        <source>server IP is longer than %1 characters</source>
        <translation>서버 IP가 %1자보다 깁니다</translation>
    </message>
    <message>
        <source>password is longer than %1 characters</source>
        <translation>비밀번호가 %1자보다 깁니다</translation>
    </message>
    <message>
        <source>MAC address contains a NUL character</source>
        <translation>MAC 주소에 NUL 문자가 들어 있습니다</translation>
    </message>
    <message>
        <source>IP address contains a NUL character</source>
        <translation>IP 주소에 NUL 문자가 들어 있습니다</translation>
    </message>
    <message>
        <source>subnet mask contains a NUL character</source>
        <translation>서브넷 마스크에 NUL 문자가 들어 있습니다</translation>
    </message>
    <message>
        <source>gateway contains a NUL character</source>
        <translation>게이트웨이에 NUL 문자가 들어 있습니다</translation>
    </message>
    <message>
        <source>server IP contains a NUL character</source>
        <translation>서버 IP에 NUL 문자가 들어 있습니다</translation>
    </message>
    <message>
        <source>password contains a NUL character</source>
        <translation>비밀번호에 NUL 문자가 들어 있습니다</translation>
    </message>
    <message>
        <source>after a closing quote only a comma or the end of the line may follow</source>
        <translation>닫는 따옴표 뒤에는 쉼표나 줄의 끝만 올 수 있습니다</translation>
    </message>
    <message>
        <source>a quote inside a field that does not begin with one (quote the whole field and double the quote)</source>
        <translation>따옴표로 시작하지 않는 필드 안에 따옴표가 있습니다 (필드 전체를 따옴표로 감싸고 안의 따옴표는 두 번 쓰십시오)</translation>
    </message>
    <message>
        <source>a quoted field is not closed before the end of the file</source>
        <translation>따옴표로 시작한 필드가 파일 끝까지 닫히지 않았습니다</translation>
    </message>
    <message>
        <source>the column &apos;%1&apos; is in the header twice (cells %2 and %3)</source>
        <translation>열 &apos;%1&apos;이(가) 머리글에 두 번 있습니다 (%2번째와 %3번째 칸)</translation>
    </message>
    <message>
        <source>the column &apos;%1&apos; is missing from the header (it needs %2)</source>
        <translation>머리글에 열 &apos;%1&apos;이(가) 없습니다 (%2이(가) 필요합니다)</translation>
    </message>
    <message>
        <source>column %1: %2</source>
        <translation>열 %1: %2</translation>
    </message>
    <message>
        <source>the MAC address is missing</source>
        <translation>MAC 주소가 없습니다</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a MAC address (six pairs of hex digits separated by colons or dashes, e.g. 00:1A:2B:00:00:05)</source>
        <translation>&apos;%1&apos;은(는) MAC 주소가 아닙니다 (콜론이나 대시로 나눈 16진수 두 자리 여섯 쌍, 예: 00:1A:2B:00:00:05)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an addressing mode (DHCP or STATIC, or empty to keep the device&apos;s own)</source>
        <translation>&apos;%1&apos;은(는) 주소 지정 방식이 아닙니다 (DHCP 또는 STATIC, 장치의 것을 그대로 두려면 비워 두십시오)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an IPv4 address (four numbers 0 to 255 separated by dots, without leading zeros)</source>
        <translation>&apos;%1&apos;은(는) IPv4 주소가 아닙니다 (점으로 나눈 0~255의 숫자 네 개, 앞에 0을 붙이지 않음)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a port number (a whole number 0 to 65535)</source>
        <translation>&apos;%1&apos;은(는) 포트 번호가 아닙니다 (0~65535의 정수)</translation>
    </message>
    <message>
        <source>the plan is empty: it needs the header row %1 and a row for each device</source>
        <translation>계획이 비어 있습니다: 머리글 행 %1과(와) 장치마다 한 행이 필요합니다</translation>
    </message>
    <message>
        <source>%1 cells where the header has %2</source>
        <translation>머리글은 %2칸인데 %1칸입니다</translation>
    </message>
    <message>
        <source>the MAC address %1 is planned in line %2 already</source>
        <translation>MAC 주소 %1은(는) 이미 %2번째 줄에 계획되어 있습니다</translation>
    </message>
    <message>
        <source>a plan can have at most %1 rows</source>
        <translation>계획에는 최대 %1개 행까지 쓸 수 있습니다</translation>
    </message>
    <message>
        <source>the plan has a header but no rows</source>
        <translation>계획에 머리글은 있지만 행이 없습니다</translation>
    </message>
    <message>
        <source>the device is to use DHCP, which gives it its address, mask and gateway: leave ip, mask and gateway empty, or write STATIC in ipType</source>
        <translation>장치가 DHCP를 쓰게 되며, DHCP가 주소, 마스크, 게이트웨이를 줍니다: ip, mask, gateway를 비워 두거나 ipType에 STATIC을 쓰십시오</translation>
    </message>
    <message>
        <source>the device stays on DHCP, which gives it its address, mask and gateway: leave ip, mask and gateway empty, or write STATIC in ipType</source>
        <translation>장치가 DHCP를 계속 쓰며, DHCP가 주소, 마스크, 게이트웨이를 줍니다: ip, mask, gateway를 비워 두거나 ipType에 STATIC을 쓰십시오</translation>
    </message>
    <message>
        <source>the device is a %1, a model without server settings: leave serverIp and serverPort empty</source>
        <translation>장치는 서버 설정이 없는 모델인 %1입니다: serverIp와 serverPort를 비워 두십시오</translation>
    </message>
    <message>
        <source>not found: no device with this MAC address answered the scan</source>
        <translation>찾지 못함: 이 MAC 주소의 장치가 검색에 응답하지 않았습니다</translation>
    </message>
    <message>
        <source>devices answer for this MAC address in different spellings (%1): there is no telling which one is meant</source>
        <translation>이 MAC 주소에 여러 표기로 장치가 응답합니다 (%1): 어느 것을 뜻하는지 알 수 없습니다</translation>
    </message>
    <message>
        <source>not sent: the run stopped before this row</source>
        <translation>보내지 않음: 이 행 전에 실행이 멈췄습니다</translation>
    </message>
    <message>
        <source>not sent: the request could not be sent</source>
        <translation>보내지 않음: 요청을 보낼 수 없었습니다</translation>
    </message>
    <message>
        <source>not sent: %1</source>
        <translation>보내지 않음: %1</translation>
    </message>
    <message>
        <source>applied, but the rescan could not be sent</source>
        <translation>적용했지만 다시 검색을 보낼 수 없었습니다</translation>
    </message>
    <message>
        <source>no answer within %1; the change may or may not have been applied</source>
        <translation>%1 안에 응답이 없습니다. 변경이 적용되었는지 알 수 없습니다</translation>
    </message>
    <message>
        <source>applied, but the rescan shows %1</source>
        <translation>적용했지만 다시 검색한 값은 %1입니다</translation>
    </message>
    <message>
        <source>applied, but the device did not answer the rescan within %1</source>
        <translation>적용했지만 장치가 %1 안에 다시 검색에 응답하지 않았습니다</translation>
    </message>
    <message>
        <source>already as planned: nothing sent</source>
        <translation>이미 계획대로임: 아무것도 보내지 않았습니다</translation>
    </message>
    <message>
        <source>skipped: %1</source>
        <translation>건너뜀: %1</translation>
    </message>
    <message>
        <source>applied, but in the rescan only other hosts answer for the MAC address (%1)</source>
        <translation>적용했지만 다시 검색에서는 다른 호스트만 이 MAC 주소로 응답합니다 (%1)</translation>
    </message>
    <message>
        <source>columns not used: %1 (a plan reads %2)</source>
        <translation>쓰지 않는 열: %1 (계획은 %2 열을 읽습니다)</translation>
    </message>
    <message>
        <source>every row of the report was applied: no rows left to run</source>
        <translation>보고서의 모든 행이 적용되었습니다: 다시 실행할 행이 없습니다</translation>
    </message>
    <message>
        <source>Problems on lines %1 and %2 more.</source>
        <translation>%1번째 줄과 그 밖의 %2개 줄에 문제가 있습니다.</translation>
    </message>
    <message>
        <source>Scan End - no device answered. Is a chosen network card on the devices&apos; network? Does a firewall block incoming UDP port %1?</source>
        <translation>검색 종료 - 응답한 장치가 없습니다. 선택한 네트워크 카드가 장치의 네트워크에 있습니까? 방화벽이 들어오는 UDP 포트 %1을(를) 막고 있지 않습니까?</translation>
    </message>
    <message>
        <source>not sent: %1 is still held by the device of line %2, whose change did not end confirmed; run the rows left once it has moved</source>
        <translation>보내지 않음: %1은(는) 변경이 확인되지 않은 %2행의 장치가 아직 쓰고 있습니다. 그 장치가 옮긴 뒤 남은 행을 실행하십시오</translation>
    </message>
    <message>
        <source>not confirmed: %1 answered that the change was applied, but %2 answered &quot;%3&quot;; one of them is not the device</source>
        <translation>확인되지 않음: %1은(는) 변경을 적용했다고 응답했지만 %2은(는) &quot;%3&quot;(이)라고 응답했습니다. 그중 하나는 이 장치가 아닙니다</translation>
    </message>
    <message>
        <source>not confirmed: in the rescan %1 announces the values sent, but %2 announces %3; one of them is not the device</source>
        <translation>확인되지 않음: 다시 검색에서 %1은(는) 보낸 값을 알리지만 %2은(는) %3을(를) 알립니다. 그중 하나는 이 장치가 아닙니다</translation>
    </message>
    <message numerus="yes">
        <source>The IP address %1 is already announced by the device(s) %2; two devices on one address cannot both be reached.</source>
        <translation>
            <numerusform>IP 주소 %1은(는) 이미 장치 %2이(가) 알리고 있습니다. 한 주소의 두 장치에 모두 연결할 수는 없습니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the IP address %1 is planned for line(s) %2 as well; two devices on one address cannot both be reached</source>
        <translation>
            <numerusform>IP 주소 %1은(는) %2번째 줄에도 계획되어 있습니다. 한 주소의 두 장치에 모두 연결할 수는 없습니다</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Problems on line(s) %1.</source>
        <translation>
            <numerusform>%1번째 줄에 문제가 있습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>a directory, not a regular file</source>
        <translation>일반 파일이 아닌 디렉터리</translation>
    </message>
    <message>
        <source>a named pipe, not a regular file</source>
        <translation>일반 파일이 아닌 이름 있는 파이프</translation>
    </message>
    <message>
        <source>a device, not a regular file</source>
        <translation>일반 파일이 아닌 장치 파일</translation>
    </message>
    <message>
        <source>a socket, not a regular file</source>
        <translation>일반 파일이 아닌 소켓</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>일반 파일이 아님</translation>
    </message>
    <message>
        <source>write failed</source>
        <translation>쓰기 실패</translation>
    </message>
    <message>
        <source>--%1: &apos;%2&apos; is not a port number (a whole number %3 to 65535)</source>
        <translation>--%1: &apos;%2&apos;은(는) 포트 번호가 아닙니다 (%3에서 65535 사이의 정수)</translation>
    </message>
    <message>
        <source>--%1: &apos;%2&apos; is not an IPv4 address (four numbers 0 to 255 separated by dots)</source>
        <translation>--%1: &apos;%2&apos;은(는) IPv4 주소가 아닙니다 (점으로 구분한 0에서 255 사이의 숫자 네 개)</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>예상하지 못한 인수 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>준비됨</translation>
    </message>
    <message>
        <source>sending...</source>
        <translation>보내는 중...</translation>
    </message>
    <message>
        <source>applied, confirmed by a rescan</source>
        <translation>적용됨, 재검색으로 확인됨</translation>
    </message>
    <message>
        <source>applied</source>
        <translation>적용됨</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>거부됨</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>건너뜀</translation>
    </message>
    <message>
        <source>not confirmed</source>
        <translation>확인되지 않음</translation>
    </message>
    <message>
        <source>not reached</source>
        <translation>도달하지 않음</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>응답 없음</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>no</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>Confirmed by a rescan: the device reports the new settings.</source>
        <translation>재검색으로 확인됨: 장치가 새 설정을 알립니다.</translation>
    </message>
    <message>
        <source>no answer from %1 within %2; the change may or may not have been applied.</source>
        <translation>%2 안에 %1에서 응답이 없습니다. 변경이 적용되었는지 알 수 없습니다.</translation>
    </message>
    <message>
        <source>the device answered that the change was applied, but the rescan shows otherwise: %1 reports %3 (from %2).</source>
        <translation>장치는 변경이 적용되었다고 응답했지만 재검색 결과는 다릅니다: %1이(가) %3을(를) 알립니다 (%2에서).</translation>
    </message>
    <message>
        <source>the device did not answer the rescan within %1; the new settings are not confirmed.</source>
        <translation>장치가 %1 안에 재검색에 응답하지 않았습니다. 새 설정이 확인되지 않았습니다.</translation>
    </message>
    <message>
        <source>in the rescan, hosts other than the device answer for %1 (%2); the new settings are not confirmed.</source>
        <translation>재검색에서 장치가 아닌 호스트가 %1에 응답합니다 (%2). 새 설정이 확인되지 않았습니다.</translation>
    </message>
    <message>
        <source>DHCP, IP %1, mask %2, gateway %3, server %4 port %5</source>
        <translation>DHCP, IP %1, 마스크 %2, 게이트웨이 %3, 서버 %4 포트 %5</translation>
    </message>
    <message>
        <source>static, IP %1, mask %2, gateway %3, server %4 port %5</source>
        <translation>고정, IP %1, 마스크 %2, 게이트웨이 %3, 서버 %4 포트 %5</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1초</translation>
    </message>
    <message>
        <source>%1 is not a Tarnwick site file.</source>
        <translation>%1은(는) Tarnwick 현장 파일이 아닙니다.</translation>
    </message>
    <message>
        <source>The site file %1 was written by a newer Tarnwick (schema version %2; this program knows up to %3): it is left as it is.</source>
        <translation>현장 파일 %1은(는) 더 새로운 Tarnwick으로 저장되었습니다(스키마 버전 %2, 이 프로그램은 %3까지 읽습니다): 파일은 그대로 둡니다.</translation>
    </message>
    <message>
        <source>The site file %1 has the older schema version %2 and cannot be brought up to version %3 while it cannot be written.</source>
        <translation>현장 파일 %1은(는) 이전 스키마 버전 %2입니다. 파일에 쓸 수 없는 동안에는 버전 %3(으)로 올릴 수 없습니다.</translation>
    </message>
    <message>
        <source>The site file %1 is locked by another program; try again when that program is done.</source>
        <translation>현장 파일 %1을(를) 다른 프로그램이 잠그고 있습니다. 그 프로그램이 끝나면 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>The site file is open read-only: %1</source>
        <translation>현장 파일이 읽기 전용으로 열려 있습니다: %1</translation>
    </message>
    <message>
        <source>it was opened read-only as asked.</source>
        <translation>요청대로 읽기 전용으로 열었습니다.</translation>
    </message>
    <message>
        <source>the file %1 cannot be written.</source>
        <translation>파일 %1에 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>the folder %1 cannot be written (the file needs its folder for the journal of a write).</source>
        <translation>폴더 %1에 쓸 수 없습니다(파일에 쓰려면 그 폴더에 저널 파일을 만들어야 합니다).</translation>
    </message>
    <message>
        <source>The site file could not be written: %1</source>
        <translation>현장 파일에 쓸 수 없었습니다: %1</translation>
    </message>
    <message>
        <source>%1 exists already: a new site file is never written over another file.</source>
        <translation>%1이(가) 이미 있습니다: 새 현장 파일은 다른 파일을 덮어쓰지 않습니다.</translation>
    </message>
    <message>
        <source>There is no site file at %1.</source>
        <translation>%1에 현장 파일이 없습니다.</translation>
    </message>
    <message>
        <source>The site file %1 holds a write that was cut short, and it can be read only once that write is rolled back, which needs the file and its folder to be writable: open it where they are.</source>
        <translation>현장 파일 %1에 도중에 끊긴 쓰기가 남아 있어, 그 쓰기를 되돌린 뒤에야 읽을 수 있습니다. 되돌리려면 파일과 그 폴더에 쓸 수 있어야 합니다: 쓸 수 있는 곳에서 여십시오.</translation>
    </message>
    <message>
        <source>The site file %1 could not be read: %2</source>
        <translation>현장 파일 %1을(를) 읽을 수 없었습니다: %2</translation>
    </message>
    <message>
        <source>The site file %1 could not be opened: %2</source>
        <translation>현장 파일 %1을(를) 열 수 없었습니다: %2</translation>
    </message>
    <message>
        <source>the door list is empty: it needs the header row %1 and a row for each panel</source>
        <translation>출입문 목록이 비어 있습니다: 머리글 행 %1과(와) 패널마다 한 행이 필요합니다</translation>
    </message>
    <message>
        <source>the door list has a header but no rows</source>
        <translation>출입문 목록에 머리글은 있지만 행이 없습니다</translation>
    </message>
    <message>
        <source>columns not used: %1 (a door list reads %2)</source>
        <translation>쓰지 않는 열: %1 (출입문 목록은 %2 열을 읽습니다)</translation>
    </message>
    <message>
        <source>the MAC address %1 is listed in line %2 already</source>
        <translation>MAC 주소 %1은(는) 이미 %2번째 줄에 있습니다</translation>
    </message>
    <message>
        <source>%1 (not recorded in the site file: %2)</source>
        <translation>%1 (현장 파일에 기록되지 않음: %2)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds characters that do not show (control characters, or bytes that are not UTF-8)</source>
        <translation>&apos;%1&apos;에 보이지 않는 문자가 있습니다(제어 문자 또는 UTF-8이 아닌 바이트)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is longer than %2 characters</source>
        <translation>&apos;%1&apos;이(가) %2자보다 깁니다</translation>
    </message>
    <message>
        <source>The site file could not be written.</source>
        <translation>현장 파일에 기록할 수 없습니다.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>Tarnwick</name>
    <message>
        <source>No</source>
        <translation>번호</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC 주소</translation>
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
        <source>Vantor Tarnwick</source>
        <translation>Vantor Tarnwick</translation>
    </message>
    <message>
        <source>Tarnwick(&amp;A)...</source>
        <translation>Tarnwick 정보(&amp;A)...</translation>
    </message>
    <message>
        <source>Tarnwick Information</source>
        <translation>Tarnwick 정보</translation>
    </message>
    <message>
        <source>Tarnwick 1.00 for IP Camera</source>
        <translation>IP 카메라용 Tarnwick 1.00</translation>
    </message>
    <message>
        <source>Version %1, Qt %2</source>
        <translation>버전 %1, Qt %2</translation>
    </message>
    <message>
        <source>All network cards</source>
        <translation>모든 네트워크 카드</translation>
    </message>
    <message>
        <source>The network cards the scan and change requests go out by. The list is read again at every Scan.</source>
        <translation>검색 요청과 변경 요청을 보낼 네트워크 카드입니다. 검색할 때마다 목록을 다시 읽습니다.</translation>
    </message>
    <message>
        <source>Requests go to the address given on the command line (--broadcast).</source>
        <translation>요청은 명령줄에서 지정한 주소(--broadcast)로 갑니다.</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>서브넷 마스크</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>게이트웨이</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>서버 포트</translation>
    </message>
    <message>
        <source>Web Port</source>
        <translation>웹 포트</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>인터페이스</translation>
    </message>
    <message>
        <source>Filter by MAC, IP, model or server (Ctrl+F)</source>
        <translation>MAC, IP, 모델 또는 서버로 거르기 (Ctrl+F)</translation>
    </message>
    <message>
        <source>Shows only the devices whose MAC address, IP address, model or server address contains this text. Escape clears it.</source>
        <translation>MAC 주소, IP 주소, 모델 또는 서버 주소에 이 글자가 들어 있는 장치만 보여 줍니다. Esc 키로 지웁니다.</translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%2개 중 %1개 표시</translation>
    </message>
    <message>
        <source>Scan done: no device answered</source>
        <translation>검색 완료: 응답한 장치 없음</translation>
    </message>
    <message>
        <source>Settings applied to %1</source>
        <translation>%1에 설정을 적용했습니다</translation>
    </message>
    <message>
        <source>Copy &amp;MAC Address</source>
        <translation>MAC 주소 복사(&amp;M)</translation>
    </message>
    <message>
        <source>Copy &amp;IP Address</source>
        <translation>IP 주소 복사(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Copy Row</source>
        <translation>행 복사(&amp;C)</translation>
    </message>
    <message>
        <source>Open &amp;Web Page</source>
        <translation>웹 페이지 열기(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Set Network…</source>
        <translation>네트워크 설정(&amp;S)…</translation>
    </message>
    <message>
        <source>Device &amp;Details</source>
        <translation>장치 정보(&amp;D)</translation>
    </message>
    <message>
        <source>Sort IP Address by Number</source>
        <translation>IP 주소를 숫자로 정렬</translation>
    </message>
    <message>
        <source>Save List As</source>
        <translation>목록 저장</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV 파일 (*.csv)</translation>
    </message>
    <message>
        <source>JSON files (*.json)</source>
        <translation>JSON 파일 (*.json)</translation>
    </message>
    <message>
        <source>The list could not be saved to %1: %2</source>
        <translation>목록을 %1에 저장할 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Default Columns</source>
        <translation>기본 열</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>고정</translation>
    </message>
    <message>
        <source>&amp;Scan</source>
        <translation>검색(&amp;S)</translation>
    </message>
    <message>
        <source>Set &amp;Network</source>
        <translation>네트워크 설정(&amp;N)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>종료(&amp;X)</translation>
    </message>
    <message>
        <source>Network card</source>
        <translation>네트워크 카드</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>필터</translation>
    </message>
    <message>
        <source>Clear the filter</source>
        <translation>필터 지우기</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>The devices that answered the scan. The Menu key opens the selected row&apos;s actions.</source>
        <translation>검색에 응답한 장치입니다. 메뉴 키를 누르면 선택한 행의 작업이 열립니다.</translation>
    </message>
    <message>
        <source>Status line</source>
        <translation>상태 표시줄</translation>
    </message>
    <message>
        <source>Scan state</source>
        <translation>검색 상태</translation>
    </message>
    <message>
        <source>Save &amp;List As…</source>
        <translation>목록 저장(&amp;L)…</translation>
    </message>
    <message>
        <source>Resize the window</source>
        <translation>창 크기 조절</translation>
    </message>
    <message>
        <source>Save as Pla&amp;n…</source>
        <translation>계획으로 저장(&amp;N)…</translation>
    </message>
    <message>
        <source>Save as Plan</source>
        <translation>계획으로 저장</translation>
    </message>
    <message>
        <source>Last Seen</source>
        <translation>마지막 응답</translation>
    </message>
    <message>
        <source>&amp;Keep Scanning</source>
        <translation>계속 검색(&amp;K)</translation>
    </message>
    <message>
        <source>Scan again every %1 s until switched off or Scan is pressed; devices that stop answering stay in the list, greyed</source>
        <translation>끄거나 검색을 누를 때까지 %1초마다 다시 검색합니다. 응답하지 않는 장치는 회색으로 목록에 남습니다</translation>
    </message>
    <message>
        <source>Keeping watch paused (a device is selected): cycle %1 — %2, %3 offline</source>
        <translation>감시 멈춤 (장치가 선택됨): %1회차 — %2, 오프라인 %3개</translation>
    </message>
    <message>
        <source>Keeping watch paused (a plan is open): cycle %1 — %2, %3 offline</source>
        <translation>감시 멈춤 (계획이 열림): %1회차 — %2, 오프라인 %3개</translation>
    </message>
    <message>
        <source>Keeping watch: cycle %1, next in %2 s — %3, %4 offline</source>
        <translation>감시 중: %1회차, %2초 후 다음 — %3, 오프라인 %4개</translation>
    </message>
    <message>
        <source>Appeared since the watch began</source>
        <translation>감시 시작 후 나타남</translation>
    </message>
    <message>
        <source>Back after being offline</source>
        <translation>오프라인 후 다시 응답함</translation>
    </message>
    <message>
        <source>Changed from %1</source>
        <translation>%1에서 바뀜</translation>
    </message>
    <message>
        <source>Offline: no answer since %1</source>
        <translation>오프라인: %1 이후 응답 없음</translation>
    </message>
    <message>
        <source>Not scanning: %1</source>
        <translation>검색하지 않음: %1</translation>
    </message>
    <message>
        <source>Announced by a second host too: %1</source>
        <translation>다른 호스트도 이 MAC을 알림: %1</translation>
    </message>
    <message numerus="yes">
        <source>Scanning (request %1 of %2)… %n device(s)</source>
        <translation>
            <numerusform>검색 중 (요청 %1/%2)… 장치 %n개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Scan stopped (a device is selected): %n device(s)</source>
        <translation>
            <numerusform>검색 멈춤 (장치가 선택됨): 장치 %n개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s)</source>
        <translation>
            <numerusform>장치 %n개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) saved to %1</source>
        <translation>
            <numerusform>장치 %n개를 %1에 저장했습니다</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n device(s) saved as a plan to %1</source>
        <translation>
            <numerusform>장치 %n개를 계획으로 %1에 저장했습니다</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot write the output (%1)</source>
        <translation>출력을 쓸 수 없습니다 (%1)</translation>
    </message>
    <message>
        <source>Remove it (or set XDG_RUNTIME_DIR to a private folder of yours) and start Tarnwick again.</source>
        <translation>그것을 제거하거나 XDG_RUNTIME_DIR을 본인 전용 폴더로 설정한 뒤 Tarnwick을 다시 시작하십시오.</translation>
    </message>
    <message>
        <source>Tarnwick does not start: %1, where it keeps its single-instance lock, is not a folder (a link or a file).</source>
        <translation>Tarnwick을 시작하지 않습니다: 단일 실행 잠금을 두는 %1이(가) 폴더가 아닙니다(링크 또는 파일).</translation>
    </message>
    <message>
        <source>Tarnwick does not start: the folder %1, where it keeps its single-instance lock, belongs to user %2, not to you (user %3).</source>
        <translation>Tarnwick을 시작하지 않습니다: 단일 실행 잠금을 두는 폴더 %1의 소유자가 본인(사용자 %3)이 아니라 사용자 %2입니다.</translation>
    </message>
    <message>
        <source>Tarnwick does not start: other users may use the folder %1, where it keeps its single-instance lock (mode %2; it must be 700). Run &quot;chmod 700 %1&quot; or remove the folder, and start Tarnwick again.</source>
        <translation>Tarnwick을 시작하지 않습니다: 단일 실행 잠금을 두는 폴더 %1을(를) 다른 사용자도 사용할 수 있습니다(모드 %2, 700이어야 합니다). &quot;chmod 700 %1&quot;을 실행하거나 폴더를 제거한 뒤 Tarnwick을 다시 시작하십시오.</translation>
    </message>
    <message>
        <source>Finds the access-control panels on the local network and sets their addressing.</source>
        <translation>로컬 네트워크의 출입 통제 패널을 찾고 주소 설정을 바꿉니다.</translation>
    </message>
    <message>
        <source>Address the requests go to (default 255.255.255.255, once by each network card).</source>
        <translation>요청을 보낼 주소 (기본값 255.255.255.255, 네트워크 카드마다 한 번씩).</translation>
    </message>
    <message>
        <source>UDP port the devices listen on (default 9000).</source>
        <translation>장치가 수신하는 UDP 포트 (기본값 9000).</translation>
    </message>
    <message>
        <source>Tarnwick does not start: cannot create the folder %1 for its single-instance lock: %2.</source>
        <translation>Tarnwick을 시작하지 않습니다: 단일 실행 잠금용 폴더 %1을(를) 만들 수 없습니다: %2.</translation>
    </message>
    <message>
        <source>(see tarnwick --help)</source>
        <translation>(tarnwick --help 참조)</translation>
    </message>
    <message>
        <source>Tarnwick seems to be running already but does not answer; if it is not running (for instance after a crash), remove the lock file %1 and start Tarnwick again.</source>
        <translation>Tarnwick이 이미 실행 중인 것 같지만 응답하지 않습니다. 실행 중이 아니라면(예: 비정상 종료 후) 잠금 파일 %1을(를) 제거하고 Tarnwick을 다시 시작하십시오.</translation>
    </message>
    <message>
        <source>already running for this user; --broadcast, --port and --listen-port apply only to a first start</source>
        <translation>이 사용자로 이미 실행 중입니다. --broadcast, --port, --listen-port는 처음 시작할 때만 적용됩니다</translation>
    </message>
    <message>
        <source>IP Setting</source>
        <translation>IP 설정</translation>
    </message>
    <message>
        <source>&amp;DHCP</source>
        <translation>DHCP(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;STATIC</source>
        <translation>고정(&amp;S)</translation>
    </message>
    <message>
        <source>NETWORK INFORMATION</source>
        <translation>네트워크 정보</translation>
    </message>
    <message>
        <source>Server Info </source>
        <translation>서버 정보 </translation>
    </message>
    <message>
        <source>&amp;IP Address</source>
        <translation>IP 주소(&amp;I)</translation>
    </message>
    <message>
        <source>Subnet &amp;Mask</source>
        <translation>서브넷 마스크(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Gateway</source>
        <translation>게이트웨이(&amp;G)</translation>
    </message>
    <message>
        <source>Se&amp;rver IP</source>
        <translation>서버 IP(&amp;R)</translation>
    </message>
    <message>
        <source>Server P&amp;ort</source>
        <translation>서버 포트(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;PASSWORD</source>
        <translation>비밀번호(&amp;P)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>The device list has changed since this dialog was opened, so the device can no longer be told apart. Nothing was sent.

Please scan and select the device again.</source>
        <translation>이 창을 연 뒤 장치 목록이 바뀌어 장치를 더 이상 구별할 수 없습니다. 아무것도 보내지 않았습니다.

다시 검색한 뒤 장치를 다시 선택하십시오.</translation>
    </message>
    <message>
        <source>Send anyway?</source>
        <translation>그래도 보내시겠습니까?</translation>
    </message>
    <message>
        <source>Device %1 (%2) at %3</source>
        <translation>장치 %1 (%2), 주소 %3</translation>
    </message>
    <message>
        <source>These are the values you sent last time; the device answered &quot;%1&quot;. Type the password again.</source>
        <translation>지난번에 보낸 값입니다. 장치의 응답: &quot;%1&quot;. 비밀번호를 다시 입력하십시오.</translation>
    </message>
    <message>
        <source>Device&apos;s &amp;Values</source>
        <translation>장치의 값(&amp;V)</translation>
    </message>
    <message>
        <source>%1, part %2 of %3</source>
        <translation>%1, %3개 중 %2번째 칸</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>장치 정보</translation>
    </message>
    <message>
        <source>ADDRESS</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>포트</translation>
    </message>
    <message>
        <source>HTTP Port</source>
        <translation>HTTP 포트</translation>
    </message>
    <message>
        <source>Device Port</source>
        <translation>장치 포트</translation>
    </message>
    <message>
        <source>TCP Port</source>
        <translation>TCP 포트</translation>
    </message>
    <message>
        <source>UDP Port</source>
        <translation>UDP 포트</translation>
    </message>
    <message>
        <source>Upload Port</source>
        <translation>업로드 포트</translation>
    </message>
    <message>
        <source>Assi&amp;gn Addresses...</source>
        <translation>주소 할당(&amp;G)...</translation>
    </message>
    <message>
        <source>Assign Addresses</source>
        <translation>주소 할당</translation>
    </message>
    <message>
        <source>Selected devices: %1. Each gets a static address, one after another from the start address.</source>
        <translation>선택한 장치: %1대. 각 장치가 시작 주소부터 차례로 고정 주소를 하나씩 받습니다.</translation>
    </message>
    <message>
        <source>&amp;Start address:</source>
        <translation>시작 주소(&amp;S):</translation>
    </message>
    <message>
        <source>Subnet &amp;mask:</source>
        <translation>서브넷 마스크(&amp;M):</translation>
    </message>
    <message>
        <source>&amp;Gateway:</source>
        <translation>게이트웨이(&amp;G):</translation>
    </message>
    <message>
        <source>Se&amp;rver address:</source>
        <translation>서버 주소(&amp;R):</translation>
    </message>
    <message>
        <source>Server &amp;port:</source>
        <translation>서버 포트(&amp;P):</translation>
    </message>
    <message>
        <source>&amp;Order:</source>
        <translation>순서(&amp;O):</translation>
    </message>
    <message>
        <source>List order</source>
        <translation>목록 순서</translation>
    </message>
    <message>
        <source>MAC address</source>
        <translation>MAC 주소</translation>
    </message>
    <message>
        <source>Current address</source>
        <translation>현재 주소</translation>
    </message>
    <message>
        <source>An empty gateway, server address or port keeps each device&apos;s own. Server values go only to models that have server settings.</source>
        <translation>게이트웨이, 서버 주소, 포트를 비워 두면 각 장치의 현재 값이 유지됩니다. 서버 값은 서버 설정이 있는 모델에만 적용됩니다.</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>모델</translation>
    </message>
    <message>
        <source>Current Address</source>
        <translation>현재 주소</translation>
    </message>
    <message>
        <source>New Address</source>
        <translation>새 주소</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>검사</translation>
    </message>
    <message>
        <source>Addresses to assign</source>
        <translation>할당할 주소</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>준비됨</translation>
    </message>
    <message>
        <source>already so</source>
        <translation>이미 같음</translation>
    </message>
    <message>
        <source>Type the start address and the subnet mask.</source>
        <translation>시작 주소와 서브넷 마스크를 입력하십시오.</translation>
    </message>
    <message>
        <source>The server port must be 0 to 65535.</source>
        <translation>서버 포트는 0에서 65535 사이여야 합니다.</translation>
    </message>
    <message>
        <source>The subnet mask is no mask: its ones must run from the left.</source>
        <translation>올바른 서브넷 마스크가 아닙니다. 1인 비트가 왼쪽부터 이어져야 합니다.</translation>
    </message>
    <message>
        <source>Only %1 of %2 addresses fit between the start address and the end of %3.</source>
        <translation>시작 주소부터 %3의 끝까지 주소 %2개 중 %1개만 들어갑니다.</translation>
    </message>
    <message>
        <source>Only %1 of %2 addresses fit before 255.255.255.255.</source>
        <translation>255.255.255.255 전까지 주소 %2개 중 %1개만 들어갑니다.</translation>
    </message>
    <message>
        <source>Addresses %1 to %2.</source>
        <translation>주소 %1 ~ %2.</translation>
    </message>
    <message>
        <source>Passed over (the subnet&apos;s own): %1.</source>
        <translation>건너뜀(서브넷 자체 주소): %1.</translation>
    </message>
    <message>
        <source>Rows with problems: %1. Nothing can be applied until they are solved.</source>
        <translation>문제가 있는 행: %1개. 문제를 해결하기 전에는 적용할 수 없습니다.</translation>
    </message>
    <message>
        <source>&amp;Apply...</source>
        <translation>적용(&amp;A)...</translation>
    </message>
    <message>
        <source>Sa&amp;ve as Plan...</source>
        <translation>계획으로 저장(&amp;V)...</translation>
    </message>
    <message>
        <source>Save &amp;Handover Report...</source>
        <translation>인수인계 보고서 저장(&amp;H)...</translation>
    </message>
    <message>
        <source>Save &amp;Handover Report…</source>
        <translation>인수인계 보고서 저장(&amp;H)…</translation>
    </message>
    <message>
        <source>Site Name</source>
        <translation>현장 이름</translation>
    </message>
    <message>
        <source>The site&apos;s name, as the handover report shows it:</source>
        <translation>인수인계 보고서에 표시할 현장 이름:</translation>
    </message>
    <message>
        <source>Save the Handover Report</source>
        <translation>인수인계 보고서 저장</translation>
    </message>
    <message>
        <source>PDF files (*.pdf);;All files (*)</source>
        <translation>PDF 파일 (*.pdf);;모든 파일 (*)</translation>
    </message>
    <message>
        <source>Handover report saved to %1</source>
        <translation>인수인계 보고서를 %1에 저장했습니다</translation>
    </message>
    <message>
        <source>The handover report could not be saved to %1: %2</source>
        <translation>인수인계 보고서를 %1에 저장할 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Apply &amp;Plan...</source>
        <translation>계획 적용(&amp;P)...</translation>
    </message>
    <message>
        <source>Open a Commissioning Plan</source>
        <translation>설치 계획 열기</translation>
    </message>
    <message>
        <source>Save the Plan Report</source>
        <translation>계획 보고서 저장</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV 파일 (*.csv);;모든 파일 (*)</translation>
    </message>
    <message>
        <source>Apply Plan</source>
        <translation>계획 적용</translation>
    </message>
    <message>
        <source>Plan: %1</source>
        <translation>계획: %1</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>줄</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>현재</translation>
    </message>
    <message>
        <source>Planned</source>
        <translation>계획</translation>
    </message>
    <message>
        <source>Problems / Result</source>
        <translation>문제 / 결과</translation>
    </message>
    <message>
        <source>Plan rows</source>
        <translation>계획 행</translation>
    </message>
    <message>
        <source>Rows done</source>
        <translation>완료된 행</translation>
    </message>
    <message>
        <source>(not found)</source>
        <translation>(찾을 수 없음)</translation>
    </message>
    <message>
        <source>already as planned</source>
        <translation>이미 계획대로임</translation>
    </message>
    <message>
        <source>not sent: the run stopped</source>
        <translation>보내지 않음: 실행이 중지됨</translation>
    </message>
    <message>
        <source>static</source>
        <translation>고정</translation>
    </message>
    <message>
        <source>Show only rows with pro&amp;blems</source>
        <translation>문제가 있는 행만 표시(&amp;B)</translation>
    </message>
    <message>
        <source>S&amp;kip the rows with problems</source>
        <translation>문제가 있는 행 건너뛰기(&amp;K)</translation>
    </message>
    <message>
        <source>Device &amp;password:</source>
        <translation>장치 비밀번호(&amp;P):</translation>
    </message>
    <message>
        <source>Sca&amp;n Again</source>
        <translation>다시 검색(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>적용(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Save Report...</source>
        <translation>보고서 저장(&amp;S)...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>중지하는 중...</translation>
    </message>
    <message>
        <source>%v of %m rows</source>
        <translation>%m개 행 중 %v개</translation>
    </message>
    <message>
        <source>Apply the &amp;Rows Left</source>
        <translation>남은 행 적용(&amp;R)</translation>
    </message>
    <message>
        <source>Invalid Password!</source>
        <translation>비밀번호가 틀렸습니다!</translation>
    </message>
    <message>
        <source>%1 (line %2) answered &quot;Invalid Password!&quot;. The run waits before the next device: retype the password for this device and the rest, skip this device, or stop.</source>
        <translation>%1(%2번째 줄)이(가) &quot;Invalid Password!&quot;로 응답했습니다. 실행이 다음 장치 전에 기다립니다: 이 장치와 나머지에 쓸 비밀번호를 다시 입력하거나, 이 장치를 건너뛰거나, 중지하십시오.</translation>
    </message>
    <message>
        <source>&amp;Retype</source>
        <translation>다시 입력(&amp;R)</translation>
    </message>
    <message>
        <source>S&amp;kip this device</source>
        <translation>이 장치 건너뛰기(&amp;K)</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>중지(&amp;T)</translation>
    </message>
    <message>
        <source>A device refused the password: the run waits for your choice.</source>
        <translation>장치가 비밀번호를 거부했습니다: 실행이 선택을 기다립니다.</translation>
    </message>
    <message>
        <source>The plan cannot be read: %1</source>
        <translation>계획을 읽을 수 없습니다: %1</translation>
    </message>
    <message>
        <source>The file is larger than 16 MiB: not a plan.</source>
        <translation>파일이 16 MiB보다 큽니다: 계획 파일이 아닙니다.</translation>
    </message>
    <message>
        <source>Faults in the plan: %1. Correct the file and open it again; nothing was sent.</source>
        <translation>계획의 오류: %1. 파일을 고친 뒤 다시 여십시오. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>Scanning for the plan&apos;s devices...</source>
        <translation>계획의 장치를 검색하는 중...</translation>
    </message>
    <message>
        <source>The scan could not be sent. Check the network card and scan again.</source>
        <translation>검색 요청을 보낼 수 없습니다. 네트워크 카드를 확인하고 다시 검색하십시오.</translation>
    </message>
    <message>
        <source>Rows: %1. To change: %2, already as planned: %3, with problems: %4.</source>
        <translation>행: %1. 바꿀 행: %2, 이미 계획대로: %3, 문제 있음: %4.</translation>
    </message>
    <message>
        <source>Rows with problems stop the run: correct the plan, or skip them.</source>
        <translation>문제가 있는 행이 있으면 실행할 수 없습니다: 계획을 고치거나 그 행을 건너뛰십시오.</translation>
    </message>
    <message>
        <source>Stopping after the device under way...</source>
        <translation>진행 중인 장치 다음에 멈추는 중...</translation>
    </message>
    <message>
        <source>Report saved to %1</source>
        <translation>보고서를 %1에 저장했습니다</translation>
    </message>
    <message>
        <source>The report could not be saved to %1: %2</source>
        <translation>보고서를 %1에 저장할 수 없습니다: %2</translation>
    </message>
    <message numerus="yes">
        <source>; list full: %n further answer(s) ignored</source>
        <translation>
            <numerusform>; 목록이 가득 참: 응답 %n개를 더 무시함</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n answer(s) lost (receive buffer full): nobody sent offline</source>
        <translation>
            <numerusform>; 응답 %n개 유실 (수신 버퍼 가득 참): 오프라인 처리 안 함</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Assign Addresses (%n device(s))</source>
        <translation>
            <numerusform>주소 할당 (장치 %n대)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Send to addresses outside this computer&apos;s networks (%n row(s))</source>
        <translation>
            <numerusform>이 컴퓨터의 네트워크 밖 주소로 보내기 (%n개 행)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Send an empty password to %n device(s)?</source>
        <translation>
            <numerusform>장치 %n대에 빈 비밀번호를 보내시겠습니까?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Applying: %1 of %n row(s) done. Cancel stops after the device under way.</source>
        <translation>
            <numerusform>적용 중: %n개 행 중 %1개 완료. 취소하면 진행 중인 장치 다음에 멈춥니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Done: %1 of %n row(s) have their planned values.</source>
        <translation>
            <numerusform>완료: %n개 행 중 %1개가 계획한 값을 갖습니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %1 of %n row(s) have their planned values.</source>
        <translation>
            <numerusform>중지됨: %n개 행 중 %1개가 계획한 값을 갖습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>Local UDP port the answers arrive on (default 9001).</source>
        <translation>응답을 받을 로컬 UDP 포트 (기본값 9001).</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>파일</translation>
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
        <source>S&amp;ite</source>
        <translation>현장(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Recent Site Files</source>
        <translation>최근 현장 파일(&amp;R)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(없음)</translation>
    </message>
    <message>
        <source>&amp;Close Site</source>
        <translation>현장 닫기(&amp;C)</translation>
    </message>
    <message>
        <source>A network change is under way: the site file stays open until it has ended.</source>
        <translation>네트워크 변경이 진행 중입니다. 변경이 끝날 때까지 현장 파일은 열린 채로 있습니다.</translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>New Site File</source>
        <translation>새 현장 파일</translation>
    </message>
    <message>
        <source>Open Site File</source>
        <translation>현장 파일 열기</translation>
    </message>
    <message>
        <source>Site files (*.tarnwick)</source>
        <translation>현장 파일 (*.tarnwick)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>모든 파일 (*)</translation>
    </message>
    <message>
        <source>New Site</source>
        <translation>새 현장</translation>
    </message>
    <message>
        <source>The site&apos;s &amp;name:</source>
        <translation>현장 이름(&amp;N):</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>작업자</translation>
    </message>
    <message>
        <source>Who works on the site &quot;%1&quot;? The name goes into its journal with every change.</source>
        <translation>현장 &quot;%1&quot;에서 누가 작업합니까? 이 이름은 모든 변경과 함께 현장 기록에 남습니다.</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>%1 (read-only) – %2</source>
        <translation>%1 (읽기 전용) – %2</translation>
    </message>
    <message>
        <source>The site file %1 could not be opened.
%2</source>
        <translation>현장 파일 %1을(를) 열 수 없습니다.
%2</translation>
    </message>
    <message>
        <source>The site file %1 could not be made.
%2</source>
        <translation>현장 파일 %1을(를) 만들 수 없습니다.
%2</translation>
    </message>
    <message>
        <source>The site file %1 is open read-only: nothing is recorded in it.
%2</source>
        <translation>현장 파일 %1이(가) 읽기 전용으로 열렸습니다: 아무것도 기록되지 않습니다.
%2</translation>
    </message>
    <message>
        <source>The site file %1 is no longer there; it was taken off the recent site files.</source>
        <translation>현장 파일 %1이(가) 더 이상 없어 최근 현장 파일 목록에서 뺐습니다.</translation>
    </message>
    <message>
        <source>%1 of %2 found</source>
        <translation>%2개 중 %1개 찾음</translation>
    </message>
    <message>
        <source>%1 of %2 found, %3 new</source>
        <translation>%2개 중 %1개 찾음, 새 장치 %3개</translation>
    </message>
    <message>
        <source>Site panels found</source>
        <translation>찾은 현장 장치</translation>
    </message>
    <message>
        <source>New: the site file did not know this panel.</source>
        <translation>새 장치: 현장 파일에 없던 장치입니다.</translation>
    </message>
    <message>
        <source>Not seen in this scan; last seen %1.</source>
        <translation>이번 검색에서 응답 없음; 마지막 응답 %1.</translation>
    </message>
    <message>
        <source>Not seen in this scan, nor ever before.</source>
        <translation>이번 검색에서 응답 없음, 이전에도 응답한 적 없음.</translation>
    </message>
    <message>
        <source>This panel did not answer the scan: there is nothing to talk to.</source>
        <translation>이 장치는 검색에 응답하지 않았습니다: 통신할 대상이 없습니다.</translation>
    </message>
    <message>
        <source>The site file did not take the edit.
%1</source>
        <translation>현장 파일에 수정 내용을 저장하지 못했습니다.
%1</translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation>%1 기록</translation>
    </message>
    <message>
        <source>History of %1 (%2)</source>
        <translation>%1 (%2) 기록</translation>
    </message>
    <message>
        <source>The journal has no entries for this panel.</source>
        <translation>이 장치에 대한 기록 항목이 없습니다.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>시각</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>종류</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>변경 전</translation>
    </message>
    <message>
        <source>After</source>
        <translation>변경 후</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>응답</translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation>확인됨</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>변경</translation>
    </message>
    <message>
        <source>Plan run</source>
        <translation>계획 실행</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>수정</translation>
    </message>
    <message>
        <source>Site made</source>
        <translation>현장 생성</translation>
    </message>
    <message>
        <source>Doors imported</source>
        <translation>출입문 가져오기</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>메모</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>닫기(&amp;C)</translation>
    </message>
    <message>
        <source>Site file to open as the window starts (made with New Site…).</source>
        <translation>창이 시작될 때 열 현장 파일 (새 현장…으로 만든 파일).</translation>
    </message>
    <message>
        <source>&amp;New Site…</source>
        <translation>새 현장(&amp;N)…</translation>
    </message>
    <message>
        <source>&amp;Open Site…</source>
        <translation>현장 열기(&amp;O)…</translation>
    </message>
    <message>
        <source>Edit D&amp;oor</source>
        <translation>출입문 수정(&amp;O)</translation>
    </message>
    <message>
        <source>Edit Loca&amp;tion</source>
        <translation>위치 수정(&amp;T)</translation>
    </message>
    <message>
        <source>Histor&amp;y…</source>
        <translation>기록(&amp;Y)…</translation>
    </message>
    <message>
        <source>Yes</source>
        <comment>confirmed</comment>
        <translation>예</translation>
    </message>
    <message>
        <source>No</source>
        <comment>not confirmed</comment>
        <translation>아니요</translation>
    </message>
</context>
</TS>

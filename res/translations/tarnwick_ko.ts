<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>ConfigTexts</name>
    <message>
        <source>IP Setting</source>
        <translation>IP 설정</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>STATIC</source>
        <translation>고정</translation>
    </message>
    <message>
        <source>NETWORK INFORMATION</source>
        <translation>네트워크 정보</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP 주소</translation>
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
        <source>Server Info </source>
        <translation>서버 정보 </translation>
    </message>
    <message>
        <source>Server IP</source>
        <translation>서버 IP</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>서버 포트</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>비밀번호</translation>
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
        <source>MAC Address</source>
        <translation>MAC 주소</translation>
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
</context>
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
        <source>Scan</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>Set Network</source>
        <translation>네트워크 설정</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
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
</context>
<context>
    <name>tarnwick::core</name>
    <message>
        <source>Scan Start...</source>
        <translation>검색 시작...</translation>
    </message>
    <message>
        <source>Scan End</source>
        <translation>검색 완료</translation>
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
        <source>Scan %1 Item(s)</source>
        <translation>%1개 항목 검색됨</translation>
    </message>
    <message>
        <source>%1 further answers ignored: list full</source>
        <translation>목록이 가득 차서 응답 %1개를 무시했습니다</translation>
    </message>
</context>
</TS>

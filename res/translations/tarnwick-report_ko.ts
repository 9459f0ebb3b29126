<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>ReportTexts</name>
    <message>
        <source>Handover Report</source>
        <translation>인수인계 보고서</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>현장</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>날짜</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>프로그램</translation>
    </message>
    <message>
        <source>Network cards</source>
        <translation>네트워크 카드</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>계획</translation>
    </message>
    <message>
        <source>none</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>requests sent to %1 only</source>
        <translation>요청은 %1(으)로만 보냄</translation>
    </message>
    <message>
        <source>Devices (%1)</source>
        <translation>장치 (%1개)</translation>
    </message>
    <message>
        <source>No devices.</source>
        <translation>장치가 없습니다.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>%2쪽 중 %1쪽</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>줄</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC 주소</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>모델</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>방식</translation>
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
        <source>Server</source>
        <translation>서버</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>응답</translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>static</source>
        <translation>고정</translation>
    </message>
    <message>
        <source>(not found)</source>
        <translation>(찾지 못함)</translation>
    </message>
    <message>
        <source>Each value shows the device before the run and, after the arrow under it, what the rescan after its change showed.</source>
        <translation>각 값은 실행 전 장치의 값이며, 그 아래 화살표 뒤는 변경 후 재검색에서 보인 값입니다.</translation>
    </message>
    <message numerus="yes">
        <source>Plan run: %1 of %n row(s) have their planned values</source>
        <translation>
            <numerusform>계획 실행: %n개 행 중 %1개 행이 계획한 값을 가짐</numerusform>
        </translation>
    </message>
</context>
</TS>

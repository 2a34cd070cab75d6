#include "tour.hpp"

TOUR_STEP(serial, 50) {
    auto ZLOPENCOM = vbt::fn<int(const char*)>("ZLOPENCOM");
    auto ZLCLOSECOM = vbt::fn<void(int)>("ZLCLOSECOM");
    auto ZLGETCOM = vbt::fn<int(int, int)>("ZLGETCOM");
    auto ZLSETCOM = vbt::fn<void(int, int, int)>("ZLSETCOM");
    auto ZLSENDSTRINGCOM = vbt::fn<void(int, BSTR*)>("ZLSENDSTRINGCOM");
    auto ZLRECEIVECOM = vbt::fn<void(int, int, BSTR*)>("ZLRECEIVECOM");

    // A failed open still gives a number; its baud rate of 0 tells the caller.
    int none = ZLOPENCOM("COM99");
    tour::say("ZLOPENCOM(\"COM99\") = %d, ZLGETCOM(%d, 0) = %d: nothing open", none, none, ZLGETCOM(none, 0));

    // Two ends of one line, when a pair is mapped (the serial tests map COM7 to
    // COM8 with socat; a null-modem cable between two real ports does as well).
    int a = ZLOPENCOM("COM7"), b = ZLOPENCOM("COM8");
    if (ZLGETCOM(a, 0) == 0 || ZLGETCOM(b, 0) == 0) {
        tour::say("no port pair COM7/COM8 mapped in this prefix: the line demo is skipped");
        ZLCLOSECOM(a);
        ZLCLOSECOM(b);
        return;
    }
    for (int h : {a, b}) {
        ZLSETCOM(h, 0, 9600);  // 9600 8N1
        ZLSETCOM(h, 2, 8);
        ZLSETCOM(h, 13, 0);
        ZLSETCOM(h, 19, 0);
    }
    tour::say("COM7: %d baud, %d data bits, parity %d, stop bits item %d", ZLGETCOM(a, 0), ZLGETCOM(a, 2),
              ZLGETCOM(a, 13), ZLGETCOM(a, 19));
    vbt::VbString message("Hello over the line");
    ZLSENDSTRINGCOM(a, message.ref());
    int waiting = 0;
    for (int i = 0; i < 100 && (waiting = ZLGETCOM(b, 18)) < 19; ++i) Sleep(20);
    vbt::VbString got;
    ZLRECEIVECOM(b, waiting, got.ref());
    tour::say("COM7 sent \"%s\"; COM8 had %d bytes waiting and read \"%s\"", message.str().c_str(), waiting,
              got.str().c_str());
    ZLCLOSECOM(a);
    ZLCLOSECOM(b);
}

#include "platform/firewall.h"

// Windows Defender's firewall asks once, the first time the program listens.
QString firewallNotice() {
    return QStringLiteral(
        "Windows が「Windows セキュリティの重要な警告」で Korimbo の通信を許可するか尋ねたら、"
        "「プライベート ネットワーク」にチェックを入れて「アクセスを許可する」を押してください。"
        "許可しないと、スマートフォンからページを開けません。");
}

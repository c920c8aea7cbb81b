#include "platform/firewall.h"

// Windows Defender's firewall asks once, the first time the program listens; on a computer the
// host does not administer, only its administrators can let the program through. The online page
// reaches the phones through a broker the program connects out to, which the firewall lets pass.
QString firewallNotice() {
    return QStringLiteral(
        "Windows が「Windows セキュリティの重要な警告」で Korimbo の通信を許可するか尋ねたら、"
        "「プライベート ネットワーク」にチェックを入れて「アクセスを許可する」を押してください。"
        "許可しないと、スマートフォンからページを開けません。"
        "会社のパソコンなどで管理者の権限がなく、「アクセスを許可する」を押すと管理者のパスワードを"
        "求められるときは、「キャンセル」を押し、IT 部門（パソコンの管理者）に「Korimbo の受信を"
        "プライベート ネットワークで許可する規則」を入れてもらってください。"
        "管理者の権限がないまま今すぐ使うには、拡張設定の「オンライン配信」でゲームを配信して"
        "ください。インターネット上のブローカーを通してスマートフォンに届くので、受信の許可は"
        "要りません。");
}

#include "ui/help_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace brigades::ui {

QString HelpText() {
  return QStringLiteral(R"(
<h2>Распределение заданий по бригадам</h2>
<p>Программа распределяет задания между бригадами так, чтобы сумма штрафов была
наименьшей, а при равных штрафах загрузка бригад была как можно ровнее
(наименьшая дисперсия относительной загрузки).</p>

<h3>Штраф</h3>
<p>Загрузка бригады — сумма времени её заданий. Бригада, загруженная меньше чем
на 80 % своего времени работы, платит 1 за каждую недостающую единицу времени.
Бригада, загруженная сверх своего времени, платит за каждую лишнюю единицу
столько, сколько составляет время работы всех бригад вместе. Загрузка от 80 %
до 100 % штрафа не даёт.</p>
<p><b>Пример.</b> Три бригады со временем работы 250, 300 и 220; всего 770.</p>
<table border="1" cellspacing="0" cellpadding="3">
<tr><th>Бригада</th><th>Время работы</th><th>80 %</th><th>Загрузка</th><th>Штраф</th></tr>
<tr><td>1</td><td>250</td><td>200</td><td>190</td><td>200 − 190 = 10</td></tr>
<tr><td>2</td><td>300</td><td>240</td><td>310</td><td>(310 − 300) × 770 = 7700</td></tr>
<tr><td>3</td><td>220</td><td>176</td><td>200</td><td>0</td></tr>
</table>
<p>Сумма штрафов: 10 + 7700 + 0 = 7710. Перегрузка стоит дорого, поэтому
программа прежде всего избегает её.</p>

<h3>Страницы</h3>
<ul>
<li><b>Исходные данные</b> — время работы бригад и время заданий. «Сгенерировать»
создаёт случайные данные для выбранного числа бригад, «Прочитать данные» читает
файлы workers.txt и jobs.txt из папки с данными.</li>
<li><b>Распределение по исполнителям</b> — «Найти решение» ищет распределение:
для каждой бригады её время работы, номера её заданий и их общее время; окно
сообщения показывает сумму штрафов и дисперсию, отчёт записывается в result.txt.</li>
<li><b>Графики</b> — время работы (красный) и загрузка (зелёный) каждой бригады.
Двойной щелчок открывает график в отдельном окне, где он прокручивается вдоль
бригад и подсказывает цифры каждого столбика.</li>
<li><b>Оценка решения</b> — загрузка, недостаток, избыток и штраф каждой бригады,
нижняя оценка штрафа и вывод; «Улучшить решение» ищет решение с меньшим штрафом.</li>
</ul>

<h3>Файлы с данными</h3>
<p>workers.txt (время работы бригад) и jobs.txt (время заданий): сначала
количество, затем столько же целых чисел от 0 до 2147483647, между соседними
числами ровно один пробел или перевод строки:</p>
<pre>5
250 300 220 280 350</pre>
<p>Папку с данными выбирает Ctrl+O или «Открыть папку с данными…» в меню таблиц
первой страницы; можно и перетащить на окно папку или файлы workers.txt и
jobs.txt. Из этой папки читаются данные, в неё пишется отчёт result.txt; её
путь виден в заголовке окна.</p>

<h3>Клавиши</h3>
<table cellpadding="2">
<tr><td>F1</td><td>эта справка</td></tr>
<tr><td>Ctrl+O</td><td>открыть папку с данными</td></tr>
<tr><td>Ctrl+Tab, Ctrl+PgDn / Ctrl+Shift+Tab, Ctrl+PgUp</td><td>следующая / предыдущая страница</td></tr>
<tr><td>Tab, Shift+Tab</td><td>следующий / предыдущий элемент</td></tr>
<tr><td>Shift+стрелки, Ctrl+A</td><td>выделить ячейки таблицы / всю таблицу</td></tr>
<tr><td>Ctrl+C</td><td>копировать выделенное (целые строки — с заголовком)</td></tr>
<tr><td>Ctrl+S, Ctrl+P</td><td>в окне графика: сохранить изображение, печать</td></tr>
<tr><td>колесо, стрелки, PgUp, PgDn, Home, End</td><td>в окне графика: прокрутка вдоль бригад</td></tr>
<tr><td>Ctrl+колесо, Ctrl+плюс, Ctrl+минус, Ctrl+0</td><td>в окне графика: крупнее, мельче, все бригады</td></tr>
</table>
<p>Меню таблиц (правая кнопка мыши): «Копировать», «Выделить всё», «Сохранить
таблицу…» — файл CSV для электронной таблицы (UTF-8, поля через «;»). Списки
заданий вроде «2,43» копируются и сохраняются формулой ="2,43", чтобы таблица
не приняла их за число; в LibreOffice при открытии CSV отметьте «Вычислять
формулы».</p>

<h3>Командная строка</h3>
<pre>brigades-cli generate 20 --seed 7   # записывает workers.txt и jobs.txt
brigades-cli solve                  # решает, печатает таблицу, пишет result.txt
brigades-cli solve --assess         # то же и оценка решения
brigades-cli improve --time-limit 10
brigades-cli improve --pins pins.txt  # задания из pins.txt («задание - бригада») остаются на местах
brigades-cli solve --dir ~/plans --json  # файлы папки ~/plans; решение в виде JSON
brigades-cli --help</pre>
)");
}

HelpDialog::HelpDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HelpDialog"));
  setWindowTitle(QStringLiteral("Справка"));
  auto* browser = new QTextBrowser(this);
  browser->setObjectName(QStringLiteral("HelpText"));
  browser->setHtml(HelpText());
  browser->setOpenLinks(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser);
  layout->addWidget(buttons);
  resize(640, 560);
}

}  // namespace brigades::ui

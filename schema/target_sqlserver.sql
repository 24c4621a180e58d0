-- Target freight system database, SQL Server form (for a test target; production databases
-- already have it).
--
-- Structure and the three procedures of the target system only: the reference rows that the
-- target holds before a migration (container types, permission catalogue, ...) are written by
-- whoever sets up the database. Run it in the target database; batches are separated by lines
-- holding only GO, and the file is UTF-8 (sqlcmd -f 65001 -i target_sqlserver.sql).
-- Every batch is guarded by the existence of its object, so the script can run again on a
-- database that has the schema and then changes nothing. An index is looked up by the start of
-- its name: some SQL Server-compatible servers store a longer name in sys.indexes.

-- Inbound sea shipments. 编号 is drawn from p_id; the five 标准 columns and 主编号
-- repeat it. 应收合计, 应付合计 and 毛利 are maintained by p_op_gain.
IF OBJECT_ID(N't_op_seai', N'U') IS NULL
CREATE TABLE t_op_seai (
  编号 NVARCHAR(12) NOT NULL PRIMARY KEY,
  主编号 NVARCHAR(12),
  会计期间 DATE,
  业务编号 NVARCHAR(20),
  委托编号 NVARCHAR(30),
  主提单号 NVARCHAR(50),
  分提单号 NVARCHAR(50),
  业务状态 NVARCHAR(20),
  费用状态 NVARCHAR(20),
  业务类型 NVARCHAR(20),
  周次 INT NOT NULL DEFAULT 0,
  装运方式 NVARCHAR(20),
  委托单位 NVARCHAR(200),
  发货人 NVARCHAR(200),
  收货人 NVARCHAR(200),
  通知人 NVARCHAR(200),
  发货人代码 NVARCHAR(1000),
  收货人代码 NVARCHAR(1000),
  通知人代码 NVARCHAR(1000),
  代理 NVARCHAR(200),
  场站 NVARCHAR(200),
  船名 NVARCHAR(100),
  航次 NVARCHAR(50),
  进口日期 DATE,
  装货港 NVARCHAR(100),
  卸货港 NVARCHAR(100),
  提单份数 NVARCHAR(20),
  付费方式 NVARCHAR(50),
  运输条款 NVARCHAR(50),
  唛头 NVARCHAR(4000),
  货物描述 NVARCHAR(4000),
  件数 INT NOT NULL DEFAULT 0,
  包装 NVARCHAR(50),
  重量 FLOAT DEFAULT 0,
  尺码 FLOAT DEFAULT 0,
  件数大写 NVARCHAR(500),
  箱型1 INT NOT NULL DEFAULT 0,
  箱型2 INT NOT NULL DEFAULT 0,
  箱型3 INT NOT NULL DEFAULT 0,
  箱型4 INT NOT NULL DEFAULT 0,
  箱型5 INT NOT NULL DEFAULT 0,
  箱型6 INT NOT NULL DEFAULT 0,
  箱型7 INT NOT NULL DEFAULT 0,
  箱型8 INT NOT NULL DEFAULT 0,
  箱型9 INT NOT NULL DEFAULT 0,
  箱型10 INT NOT NULL DEFAULT 0,
  其他箱型 INT NOT NULL DEFAULT 0,
  箱TEU INT NOT NULL DEFAULT 0,
  录入人 NVARCHAR(50),
  录入日期 DATE,
  操作员 NVARCHAR(50),
  揽货人 NVARCHAR(50),
  客服员 NVARCHAR(50),
  航线 NVARCHAR(100),
  船公司 NVARCHAR(200),
  货代公司 NVARCHAR(200),
  报关行 NVARCHAR(200),
  备注 NVARCHAR(4000),
  承运车队 NVARCHAR(200),
  报关日期 DATE,
  操作部门 NVARCHAR(100),
  销售部门 NVARCHAR(100),
  业务来源 NVARCHAR(100),
  来源明细 NVARCHAR(100),
  财务 INT NOT NULL DEFAULT 0,
  主提单标准 NVARCHAR(12),
  分提单标准 NVARCHAR(12),
  委托标准 NVARCHAR(12),
  报关标准 NVARCHAR(12),
  报检标准 NVARCHAR(12),
  分部名称 NVARCHAR(100),
  集装箱 NVARCHAR(1000),
  计费标准 NVARCHAR(2000),
  箱数大写 NVARCHAR(1000),
  应收合计 FLOAT DEFAULT 0,
  应付合计 FLOAT DEFAULT 0,
  毛利 FLOAT DEFAULT 0
);
GO

-- Container lines of a shipment.
IF OBJECT_ID(N't_op_ctn', N'U') IS NULL
CREATE TABLE t_op_ctn (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  编号 NVARCHAR(12),
  表现形式 NVARCHAR(20),
  箱型 NVARCHAR(20),
  尺寸 NVARCHAR(10),
  代码 NVARCHAR(10),
  数量 INT DEFAULT 0,
  TEU INT DEFAULT 0
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes
               WHERE name LIKE N'ix_t_op_ctn_key%' AND object_id = OBJECT_ID(N't_op_ctn'))
  CREATE INDEX ix_t_op_ctn_key ON t_op_ctn (编号);
GO

-- Charges of a shipment; CH_ID is generated when the row is stored.
IF OBJECT_ID(N't_ch_fee', N'U') IS NULL
CREATE TABLE t_ch_fee (
  CH_ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  编号 NVARCHAR(12),
  类型 NVARCHAR(4),
  费用状态 NVARCHAR(20),
  费用名称 NVARCHAR(100),
  结算单位 NVARCHAR(20),
  客户名称 NVARCHAR(200),
  标准 NVARCHAR(50),
  单价 FLOAT DEFAULT 0,
  数量 FLOAT DEFAULT 0,
  金额 FLOAT DEFAULT 0,
  币别 NVARCHAR(10),
  汇率 FLOAT DEFAULT 1,
  备注 NVARCHAR(1000),
  结算金额 FLOAT DEFAULT 0,
  开票金额 FLOAT DEFAULT 0,
  录入人 NVARCHAR(50),
  录入日期 DATE,
  是否对帐 INT DEFAULT 0,
  是否复核 INT DEFAULT 0,
  是否垫付 INT DEFAULT 0,
  机密 INT DEFAULT 0,
  冲抵金额 FLOAT DEFAULT 0,
  申请金额 FLOAT DEFAULT 0,
  不开发票 INT DEFAULT 0
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes
               WHERE name LIKE N'ix_t_ch_fee_key%' AND object_id = OBJECT_ID(N't_ch_fee'))
  CREATE INDEX ix_t_ch_fee_key ON t_ch_fee (编号);
GO

-- Settlement lines of a charge; 工作编号 is the 帐单编号 of the balance it is booked on.
IF OBJECT_ID(N't_ch_fee_do', N'U') IS NULL
CREATE TABLE t_ch_fee_do (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  类型 INT,
  金额 FLOAT,
  原始金额 FLOAT,
  币别 NVARCHAR(10),
  CH_ID INT,
  业务编号 NVARCHAR(12),
  工作编号 NVARCHAR(20)
);
GO

-- Settlement balances, one per customer name and settlement day.
IF OBJECT_ID(N't_ch_balance', N'U') IS NULL
CREATE TABLE t_ch_balance (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  结算类别 NVARCHAR(20),
  帐单状态 NVARCHAR(20),
  结算方式 NVARCHAR(50),
  客户名称 NVARCHAR(200),
  结算人 NVARCHAR(50),
  结算日期 DATE,
  自动 INT DEFAULT 0,
  财务 INT DEFAULT 0,
  类型 NVARCHAR(4),
  人民币金额 FLOAT DEFAULT 0,
  美元金额 FLOAT DEFAULT 0,
  帐单编号 NVARCHAR(20)
);
GO

-- Customers. 代码 is the legacy customer id; the role flags are 1 where the customer
-- plays that part.
IF OBJECT_ID(N't_crm_client', N'U') IS NULL
CREATE TABLE t_crm_client (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  客户性质 NVARCHAR(20),
  结费类型 NVARCHAR(20),
  代码 NVARCHAR(20),
  客户简称 NVARCHAR(100),
  客户全称 NVARCHAR(200),
  通讯地址 NVARCHAR(500),
  邮箱 NVARCHAR(100),
  电话 NVARCHAR(100),
  传真 NVARCHAR(100),
  录入人 NVARCHAR(50),
  快捷代码 NVARCHAR(50),
  发货人 INT NOT NULL DEFAULT 0,
  收货人 INT NOT NULL DEFAULT 0,
  通知人 INT NOT NULL DEFAULT 0,
  船公司 INT NOT NULL DEFAULT 0,
  场站 INT NOT NULL DEFAULT 0,
  车队 INT NOT NULL DEFAULT 0,
  报关行 INT NOT NULL DEFAULT 0,
  委托单位 INT NOT NULL DEFAULT 0,
  代理 INT NOT NULL DEFAULT 0,
  国内代理 INT NOT NULL DEFAULT 0
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes
               WHERE name LIKE N'ix_t_crm_client_code%' AND object_id = OBJECT_ID(N't_crm_client'))
  CREATE INDEX ix_t_crm_client_code ON t_crm_client (代码);
GO

-- Links between customers.
IF OBJECT_ID(N't_crm_client_link', N'U') IS NULL
CREATE TABLE t_crm_client_link (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  客户代码 NVARCHAR(20),
  关联客户 NVARCHAR(20),
  内容 NVARCHAR(500)
);
GO

-- Contact persons of a customer.
IF OBJECT_ID(N't_crm_client_linkman', N'U') IS NULL
CREATE TABLE t_crm_client_linkman (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  客户代码 NVARCHAR(20),
  姓名 NVARCHAR(50),
  电话 NVARCHAR(100),
  邮箱 NVARCHAR(100),
  内容 NVARCHAR(500)
);
GO

-- Contracts with a customer.
IF OBJECT_ID(N't_crm_client_contract', N'U') IS NULL
CREATE TABLE t_crm_client_contract (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  客户代码 NVARCHAR(20),
  合同编号 NVARCHAR(50),
  开始日期 DATE,
  结束日期 DATE,
  内容 NVARCHAR(500)
);
GO

-- Credit limits of a customer.
IF OBJECT_ID(N't_crm_client_limited', N'U') IS NULL
CREATE TABLE t_crm_client_limited (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  客户代码 NVARCHAR(20),
  信用额度 FLOAT DEFAULT 0,
  信用天数 INT DEFAULT 0,
  内容 NVARCHAR(500)
);
GO

-- Routes a customer trades on.
IF OBJECT_ID(N't_crm_client_trade', N'U') IS NULL
CREATE TABLE t_crm_client_trade (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  客户代码 NVARCHAR(20),
  航线 NVARCHAR(100),
  内容 NVARCHAR(500)
);
GO

-- Staff. Only the department and branch names are stored, not their codes.
IF OBJECT_ID(N't_sys_employee', N'U') IS NULL
CREATE TABLE t_sys_employee (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  代码 NVARCHAR(20),
  姓名 NVARCHAR(50),
  部门名称 NVARCHAR(100),
  分部名称 NVARCHAR(100)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes
               WHERE name LIKE N'ix_t_sys_employee_code%' AND object_id = OBJECT_ID(N't_sys_employee'))
  CREATE INDEX ix_t_sys_employee_code ON t_sys_employee (代码);
IF NOT EXISTS (SELECT 1 FROM sys.indexes
               WHERE name LIKE N'ix_t_sys_employee_name%' AND object_id = OBJECT_ID(N't_sys_employee'))
  CREATE INDEX ix_t_sys_employee_name ON t_sys_employee (姓名);
GO

-- Departments.
IF OBJECT_ID(N't_sys_department', N'U') IS NULL
CREATE TABLE t_sys_department (
  部门代码 NVARCHAR(20) NOT NULL PRIMARY KEY,
  部门名称 NVARCHAR(100),
  分部名称 NVARCHAR(100)
);
GO

-- Permission catalogue.
IF OBJECT_ID(N't_sys_code', N'U') IS NULL
CREATE TABLE t_sys_code (
  权限代码 NVARCHAR(20) NOT NULL PRIMARY KEY,
  一级模块 NVARCHAR(50),
  二级模块 NVARCHAR(50),
  权限名称 NVARCHAR(100)
);
GO

-- Permissions granted to a person (人员 is the staff name).
IF OBJECT_ID(N't_sys_code_emp', N'U') IS NULL
CREATE TABLE t_sys_code_emp (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  权限代码 NVARCHAR(20),
  一级模块 NVARCHAR(50),
  二级模块 NVARCHAR(50),
  权限名称 NVARCHAR(100),
  人员 NVARCHAR(50),
  是否可操作 INT DEFAULT 0
);
GO

-- Whose data (职员) a person may see and operate on, per data attribute.
IF OBJECT_ID(N't_sys_code_data', N'U') IS NULL
CREATE TABLE t_sys_code_data (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  人员 NVARCHAR(50),
  属性 NVARCHAR(10),
  是否可视 INT DEFAULT 0,
  是否操作 INT DEFAULT 0,
  职员 NVARCHAR(50)
);
GO

-- Visibility range of a person per data attribute.
IF OBJECT_ID(N't_sys_code_sql', N'U') IS NULL
CREATE TABLE t_sys_code_sql (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  人员 NVARCHAR(50),
  属性 NVARCHAR(10),
  可视范围 NVARCHAR(20)
);
GO

-- Reports a person may open.
IF OBJECT_ID(N't_sys_report_employee', N'U') IS NULL
CREATE TABLE t_sys_report_employee (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  人员 NVARCHAR(50),
  报表 NVARCHAR(100)
);
GO

-- Routes.
IF OBJECT_ID(N't_code_trade', N'U') IS NULL
CREATE TABLE t_code_trade (
  航线代码 NVARCHAR(20) NOT NULL PRIMARY KEY,
  航线 NVARCHAR(100)
);
GO

-- Route name mappings.
IF OBJECT_ID(N't_code_trade_map', N'U') IS NULL
CREATE TABLE t_code_trade_map (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  航线代码 NVARCHAR(20),
  映射 NVARCHAR(100)
);
GO

-- Fee names. 代码 may repeat; 中文名 is unique by import.
IF OBJECT_ID(N't_code_fee', N'U') IS NULL
CREATE TABLE t_code_fee (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  代码 NVARCHAR(20),
  中文名 NVARCHAR(100),
  英文名 NVARCHAR(100),
  默认币别 NVARCHAR(10),
  海运 INT DEFAULT 0,
  空运 INT DEFAULT 0,
  标准 NVARCHAR(50)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes
               WHERE name LIKE N'ix_t_code_fee_code%' AND object_id = OBJECT_ID(N't_code_fee'))
  CREATE INDEX ix_t_code_fee_code ON t_code_fee (代码);
GO

-- Business sources.
IF OBJECT_ID(N't_code_source', N'U') IS NULL
CREATE TABLE t_code_source (
  代码 NVARCHAR(20) NOT NULL PRIMARY KEY,
  业务来源 NVARCHAR(100)
);
GO

-- Details of a business source, which they name by 业务来源.
IF OBJECT_ID(N't_code_source_dl', N'U') IS NULL
CREATE TABLE t_code_source_dl (
  ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
  业务来源 NVARCHAR(100),
  来源明细 NVARCHAR(100)
);
GO

-- Container types. 表现形式 is the display form with an apostrophe (20'GP).
IF OBJECT_ID(N't_code_ctn', N'U') IS NULL
CREATE TABLE t_code_ctn (
  代码 NVARCHAR(10) NOT NULL PRIMARY KEY,
  表现形式 NVARCHAR(20),
  箱型 NVARCHAR(20),
  尺寸 NVARCHAR(10)
);
GO

-- Which container type code is counted in each numbered column 箱型1 to 箱型10 of
-- t_op_seai; the row with the lowest id is the one in force.
IF OBJECT_ID(N't_code_ctn_de', N'U') IS NULL
CREATE TABLE t_code_ctn_de (
  id INT NOT NULL PRIMARY KEY,
  箱型1 NVARCHAR(10),
  箱型2 NVARCHAR(10),
  箱型3 NVARCHAR(10),
  箱型4 NVARCHAR(10),
  箱型5 NVARCHAR(10),
  箱型6 NVARCHAR(10),
  箱型7 NVARCHAR(10),
  箱型8 NVARCHAR(10),
  箱型9 NVARCHAR(10),
  箱型10 NVARCHAR(10)
);
GO

-- Counters behind p_id, one row per counter name.
IF OBJECT_ID(N't_sys_id', N'U') IS NULL
CREATE TABLE t_sys_id (
  名称 NVARCHAR(20) NOT NULL PRIMARY KEY,
  当前值 BIGINT
);
GO

-- Counters behind p_no_get, one row per document prefix and month (SI200801).
IF OBJECT_ID(N't_sys_no', N'U') IS NULL
CREATE TABLE t_sys_no (
  代码 NVARCHAR(8) NOT NULL PRIMARY KEY,
  当前值 INT
);
GO
-- The target's procedures are created where missing and never replaced: a database of the
-- target system already has its own. CREATE PROCEDURE must start a batch, hence EXEC.

-- p_id(@str): draws the next record key. Increments the counter row 名称='p_id' of t_sys_id
-- (creating it at 1) and returns in @str the new value zero-padded to 12 characters
-- ('000000000001'). The input value of @str is ignored. UPDLOCK with HOLDLOCK serialises
-- concurrent callers, also while the counter row does not exist yet; the row stays locked until
-- the commit, so the value read back is this caller's.
IF OBJECT_ID(N'p_id', N'P') IS NULL
  EXEC (N'CREATE PROCEDURE p_id
  @str NVARCHAR(12) = NULL OUTPUT
AS
BEGIN
  SET NOCOUNT ON;
  SET XACT_ABORT ON;
  DECLARE @next BIGINT;
  BEGIN TRANSACTION;
  UPDATE t_sys_id WITH (UPDLOCK, HOLDLOCK)
     SET 当前值 = ISNULL(当前值, 0) + 1
   WHERE 名称 = N''p_id'';
  IF @@ROWCOUNT = 0
    INSERT INTO t_sys_id (名称, 当前值) VALUES (N''p_id'', 1);
  SELECT @next = 当前值 FROM t_sys_id WHERE 名称 = N''p_id'';
  COMMIT TRANSACTION;
  SET @str = RIGHT(REPLICATE(N''0'', 12) + CAST(@next AS NVARCHAR(20)), 12);
  RETURN 0;
END');
GO

-- p_no_get(@Code, @Num): draws the next document number of a counter such as 'SI200801'
-- (prefix, year, month). Increments the t_sys_no row whose 代码 = @Code (creating it at 1) and
-- returns in @Num @Code followed by the value zero-padded to at least 4 digits
-- ('SI2008010001'). The input value of @Num is ignored. Locking as in p_id.
IF OBJECT_ID(N'p_no_get', N'P') IS NULL
  EXEC (N'CREATE PROCEDURE p_no_get
  @Code NVARCHAR(8) = NULL,
  @Num NVARCHAR(12) = NULL OUTPUT
AS
BEGIN
  SET NOCOUNT ON;
  SET XACT_ABORT ON;
  DECLARE @next INT;
  BEGIN TRANSACTION;
  UPDATE t_sys_no WITH (UPDLOCK, HOLDLOCK)
     SET 当前值 = ISNULL(当前值, 0) + 1
   WHERE 代码 = @Code;
  IF @@ROWCOUNT = 0
    INSERT INTO t_sys_no (代码, 当前值) VALUES (@Code, 1);
  SELECT @next = 当前值 FROM t_sys_no WHERE 代码 = @Code;
  COMMIT TRANSACTION;
  SET @Num = @Code + CASE WHEN @next < 10000
                          THEN RIGHT(N''000'' + CAST(@next AS NVARCHAR(10)), 4)
                          ELSE CAST(@next AS NVARCHAR(10)) END;
  RETURN 0;
END');
GO

-- p_op_gain(@con_no): books the profit of shipment @con_no. On the t_op_seai row whose
-- 编号 = @con_no it sets 应收合计 := sum of 金额*汇率 over the t_ch_fee rows of that 编号 with
-- 类型 '收', 应付合计 := the same for 类型 '付' (0 when there are none),
-- 毛利 := 应收合计 - 应付合计. Null products count as 0, which also keeps SUM from warning.
IF OBJECT_ID(N'p_op_gain', N'P') IS NULL
  EXEC (N'CREATE PROCEDURE p_op_gain
  @con_no NVARCHAR(12) = NULL
AS
BEGIN
  SET NOCOUNT ON;
  DECLARE @receivable FLOAT, @payable FLOAT;
  SELECT @receivable =
           ISNULL(SUM(CASE WHEN 类型 = N''收'' THEN ISNULL(金额 * 汇率, 0) ELSE 0 END), 0),
         @payable =
           ISNULL(SUM(CASE WHEN 类型 = N''付'' THEN ISNULL(金额 * 汇率, 0) ELSE 0 END), 0)
    FROM t_ch_fee
   WHERE 编号 = @con_no;
  UPDATE t_op_seai
     SET 应收合计 = @receivable, 应付合计 = @payable, 毛利 = @receivable - @payable
   WHERE 编号 = @con_no;
  RETURN 0;
END');
GO
